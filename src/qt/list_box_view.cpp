#include "qt/list_box_view.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <algorithm>
#include <numeric>

#include "qt/text.h"

namespace tesselin::qt {
namespace {

// The runs of selected items among the first count items of the list.
QItemSelection SelectionOf(const ui::ListBox& list, const QAbstractItemModel& model, int count) {
  QItemSelection selection;
  const int current = list.Current();
  // None, or only the caret item, as in every single-selection list: no need to look at all.
  if (list.SelectedCount() == 0) return selection;
  if (list.SelectedCount() == 1 && current >= 0 && current < count && list.Selected(current)) {
    selection.select(model.index(current, 0), model.index(current, 0));
    return selection;
  }
  for (int i = 0; i < count; ++i) {
    if (!list.Selected(i)) continue;
    int last = i;
    while (last + 1 < count && list.Selected(last + 1)) ++last;
    selection.select(model.index(i, 0), model.index(last, 0));
    i = last;
  }
  return selection;
}

QAbstractItemView::SelectionMode SelectionModeOf(const ui::ListBox& list) {
  if (list.HasStyle(ui::kMultipleSel)) return QAbstractItemView::MultiSelection;
  if (list.HasStyle(ui::kExtendedSel)) return QAbstractItemView::ExtendedSelection;
  return QAbstractItemView::SingleSelection;
}

bool MovesTheCaret(int key) {
  switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      return true;
    default:
      return false;
  }
}

// A list with more items than this is measured by its longest texts only.
constexpr int kMeasureAll = 2000;
constexpr size_t kLongestMeasured = 256;

// The items most likely to be the widest: all of a short list, else those with the most
// bytes (a full-width character takes two bytes and about twice the width of a half-width
// one).
std::vector<int> WidestCandidates(const ui::ListBox& list) {
  std::vector<int> items(static_cast<size_t>(list.Count()));
  std::iota(items.begin(), items.end(), 0);
  if (list.Count() <= kMeasureAll) return items;
  auto longer = [&list](int a, int b) { return list.Text(a).size() > list.Text(b).size(); };
  std::nth_element(items.begin(), items.begin() + kLongestMeasured, items.end(), longer);
  items.resize(kLongestMeasured);
  return items;
}

// Every row of a list that scrolls sideways is as wide as the widest text, so that each
// text is shown whole and scrolled to, and the rows still have one size: a list of 100,000
// items is not measured row by row.
class WidestRowDelegate : public QStyledItemDelegate {
 public:
  WidestRowDelegate(const ui::ListBox& list, const ListBoxModel& model, QObject* parent)
      : QStyledItemDelegate(parent), list_(list), model_(model) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const int own = option.fontMetrics.horizontalAdvance(index.data().toString());
    const int widest = Widest(option);
    if (widest > own) size.setWidth(size.width() + widest - own);
    return size;
  }

 private:
  int Widest(const QStyleOptionViewItem& option) const {
    if (generation_ == model_.Generation() && font_ == option.font.key()) return widest_;
    widest_ = 0;
    for (int item : WidestCandidates(list_))
      widest_ = std::max(widest_, option.fontMetrics.horizontalAdvance(ToQt(list_.Text(item))));
    generation_ = model_.Generation();
    font_ = option.font.key();
    return widest_;
  }

  const ui::ListBox& list_;
  const ListBoxModel& model_;
  mutable long generation_ = -1;  // of the items measured
  mutable QString font_;
  mutable int widest_ = 0;
};

}  // namespace

ListBoxModel::ListBoxModel(const ui::ListBox& list, QObject* parent)
    : QAbstractListModel(parent), list_(list), rows_(list.Count()) {}

int ListBoxModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int ListBoxModel::ItemOf(int row) const {
  if (shift_ == 0 || row < from_) return row;
  if (shift_ < 0 && row == from_) return -1;
  return row + shift_;
}

QVariant ListBoxModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows_) return {};
  const int item = ItemOf(index.row());
  if (item < 0 || item >= list_.Count()) return {};
  if (shift_ != 0) return ToQt(list_.Text(item));  // Qt is told of a change: rows and items differ
  if (shown_.empty()) shown_.resize(rows_);
  QString& text = shown_[item];
  if (text.isNull()) text = ToQt(list_.Text(item));
  return text;
}

Qt::ItemFlags ListBoxModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

void ListBoxModel::Inserted(int row) {
  ++generation_;
  from_ = row, shift_ = 1;
  beginInsertRows(QModelIndex(), row, row);
  shift_ = 0;
  ++rows_;
  if (!shown_.empty()) shown_.insert(shown_.begin() + row, QString());
  endInsertRows();
}

void ListBoxModel::Removed(int row) {
  ++generation_;
  from_ = row, shift_ = -1;
  beginRemoveRows(QModelIndex(), row, row);
  shift_ = 0;
  --rows_;
  if (!shown_.empty()) shown_.erase(shown_.begin() + row);
  endRemoveRows();
}

void ListBoxModel::TextChanged(int row) {
  ++generation_;
  if (!shown_.empty()) shown_[row] = QString();
  const QModelIndex changed = index(row, 0);
  emit dataChanged(changed, changed, {Qt::DisplayRole});
}

void ListBoxModel::Reset() {
  ++generation_;
  beginResetModel();
  std::vector<QString>().swap(shown_);
  rows_ = list_.Count();
  endResetModel();
}

ListBoxView::ListBoxView(const ui::ListBox& list, QWidget* parent)
    : QListView(parent), list_(list), items_(new ListBoxModel(list, this)) {
  setModel(items_);
  setSelectionMode(SelectionModeOf(list));
  setUniformItemSizes(true);
  if (list.HasStyle(ui::kHScroll)) {
    // Each text whole, scrolled to rather than cut.
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setItemDelegate(new WidestRowDelegate(list, *items_, this));
  }
}

QString ListBoxView::ItemText(int row) const { return items_->index(row, 0).data().toString(); }

int ListBoxView::CurrentRow() const {
  const QModelIndex caret = currentIndex();
  return caret.isValid() ? caret.row() : -1;
}

std::vector<int> ListBoxView::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

void ListBoxView::Follow(ui::Change change, int index) {
  QItemSelectionModel* selected = selectionModel();
  switch (change) {
    // The selection moves with inserted and removed rows as the list box's does; a full
    // comparison here would make filling a long list quadratic.
    case ui::Change::Inserted:
      if (index < 0 || index > Count()) break;
      items_->Inserted(index);
      if (selected->isRowSelected(index)) selected->select(items_->index(index, 0), QItemSelectionModel::Deselect);
      return;
    case ui::Change::Removed:
      if (index < 0 || index >= Count()) break;
      items_->Removed(index);
      if (list_.Current() < 0 && currentIndex().isValid() && selected->isSelected(currentIndex()))
        selected->select(currentIndex(), QItemSelectionModel::Deselect);
      return;
    case ui::Change::State:
      if (index >= 0 && index < Count()) {
        items_->TextChanged(index);  // the selection stays as it is
        // The rows' one size may change with a text: a list that scrolls sideways is laid out again.
        if (list_.HasStyle(ui::kHScroll)) scheduleDelayedItemsLayout();
        return;
      }
      break;
    case ui::Change::Reset:
    case ui::Change::Selection:
    case ui::Change::Enabled:
      break;
  }
  // Anything else, and a change the rows cannot follow one by one, shows the list again.
  if (change != ui::Change::Selection && change != ui::Change::Enabled) items_->Reset();
  ShowSelection();
}

void ListBoxView::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  const bool withCommand = (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
  if (event->key() == Qt::Key_Space && !(modifiers & (Qt::AltModifier | Qt::MetaModifier))) {
    ChooseCaretItem();
    event->accept();
    return;
  }
  if (MovesTheCaret(event->key())) {
    QListView::keyPressEvent(event);
    SelectCaretItemAfterMove(modifiers);
    return;
  }
  const QString text = event->text();
  if (!withCommand && !text.isEmpty() && !text.front().isPrint()) {
    event->ignore();
    return;
  }
  QListView::keyPressEvent(event);
}

void ListBoxView::ChooseCaretItem() {
  QModelIndex caret = currentIndex();
  if (!caret.isValid()) {
    if (Count() == 0) return;
    caret = items_->index(0, 0);
  }
  const bool toggles = selectionMode() != QAbstractItemView::SingleSelection;
  selectionModel()->setCurrentIndex(caret, toggles ? QItemSelectionModel::Toggle : QItemSelectionModel::ClearAndSelect);
}

// Qt leaves the selection as it was when the caret stays where it is (Home on the first
// item, any arrow in a list of one), and its caret on the first item of a list just focused
// is not a selection: the item the key lands on becomes the selection all the same. Where
// several items can be selected, only a first selection is made so; Ctrl and Shift keep
// their own meaning there.
void ListBoxView::SelectCaretItemAfterMove(Qt::KeyboardModifiers modifiers) {
  const QModelIndex caret = currentIndex();
  QItemSelectionModel* selected = selectionModel();
  if (!caret.isValid() || selected->isSelected(caret)) return;
  if (selectionMode() != QAbstractItemView::SingleSelection &&
      (selected->hasSelection() || (modifiers & (Qt::ControlModifier | Qt::ShiftModifier))))
    return;
  selected->select(caret, QItemSelectionModel::ClearAndSelect);
}

// The list box's selection as one QItemSelection of its runs of selected items, applied in
// one step: item by item, every change would make Qt merge and signal a selection again. The
// old selection is cleared first: Qt compares an old and a new selection that are both not
// empty range by range, which is quadratic in the number of runs.
void ListBoxView::ShowSelection() {
  const QItemSelection selection = SelectionOf(list_, *items_, std::min(list_.Count(), Count()));
  QItemSelectionModel* selected = selectionModel();
  if (selected->selection() != selection) {
    if (selected->hasSelection()) selected->clearSelection();
    if (!selection.isEmpty()) selected->select(selection, QItemSelectionModel::Select);
  }
  const int current = list_.Current();
  if (current >= 0 && current < Count()) {
    const QModelIndex caret = items_->index(current, 0);
    selected->setCurrentIndex(caret, QItemSelectionModel::NoUpdate);
    scrollTo(caret);
  }
}

}  // namespace tesselin::qt

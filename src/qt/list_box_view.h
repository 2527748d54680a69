#pragma once
// The widget of a ui::ListBox: a QListView over a model that reads the list box's items in
// place. A row's text is converted from Shift-JIS only when Qt first asks for it (a painted
// row, a type-ahead search) and kept, and every row has one size, so opening a list of
// 100,000 items costs no more than the rows on the screen (in a list with a horizontal scroll
// bar that size is as wide as its widest text). The window tells the view of every change of
// the items, as it happens, so that the view's rows always stand for the list box's items.
#include <QAbstractListModel>
#include <QItemSelection>
#include <QListView>
#include <QString>
#include <vector>

#include "ui/controls.h"

namespace tesselin::qt {

class ListBoxModel : public QAbstractListModel {
 public:
  ListBoxModel(const ui::ListBox& list, QObject* parent);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The list box changed already; the rows follow it here, with Qt's begin and end signals.
  // Between the two, the rows still read the items as they were.
  void Inserted(int row);
  void Removed(int row);
  void TextChanged(int row);
  void Reset();
  // Counts the changes of the items, for what is worked out from all of them.
  long Generation() const { return generation_; }

 private:
  // The item a row stands for (-1: an item removed already).
  int ItemOf(int row) const;

  const ui::ListBox& list_;
  int rows_ = 0;  // the rows Qt knows of: the list box's count once each change is told
  // While Qt is told that rows are about to be inserted or removed: the rows from `from` on
  // stand for the items `shift` further on.
  int from_ = 0, shift_ = 0;
  // The texts converted so far (null: not yet); empty until Qt asks for the first one, then
  // one for each row.
  mutable std::vector<QString> shown_;
  long generation_ = 0;
};

class ListBoxView : public QListView {
  Q_OBJECT

 public:
  ListBoxView(const ui::ListBox& list, QWidget* parent);

  int Count() const { return items_->rowCount(); }
  // The text a row shows (empty: no such row).
  QString ItemText(int row) const;
  // The caret's row, -1 when there is none.
  int CurrentRow() const;
  // The selected rows in ascending order.
  std::vector<int> SelectedRows() const;

  // Follows a change of the list box (its items or its selection) that has happened.
  void Follow(ui::Change change, int index);
  // Shows the list box's selection and caret again.
  void ShowSelection();

 protected:
  // The keys of the platform's list boxes: Space selects the caret item (toggles it where
  // several can be selected) and never searches; the arrows, Home, End and the page keys
  // select the item they land on in a single-selection list, and in any list that has
  // nothing selected yet; typing a printable character finds an item. Return, Backspace and
  // the other keys without a printable character are the window's.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ChooseCaretItem();
  void SelectCaretItemAfterMove(Qt::KeyboardModifiers modifiers);

  const ui::ListBox& list_;
  ListBoxModel* items_;
};

}  // namespace tesselin::qt

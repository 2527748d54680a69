/*
 * Turns a ui::Dialog into a Qt window and carries state both ways between the two. The constructor
 * makes a widget for each control, records it in widgets_ and connects its signals, and Start then
 * opens the model and places the window. User actions go to the dialog as commands addressed by
 * control number, and the model answers through ControlChanged, which rewrites the widgets. Those
 * writes set off Qt signals of their own, so syncing_ is raised around them and the handlers that
 * could echo them back test it.
 */
#include "qt/dialog_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>
#include <string>

#include "qt/body_box.h"
#include "qt/list_box_view.h"
#include "qt/program_icon.h"
#include "qt/screen_place.h"
#include "qt/text.h"
#include "ui/edit_text.h"
#include "ui/text_box_width.h"

namespace tesselin::qt {
namespace {

using ui::Kind;

// Raises a depth count for the length of a scope. A count rather than a flag lets guards nest:
// Refresh takes it to 1, RefreshList inside it to 2, and the inner end drops it only to 1, so the
// rest of Refresh is still covered.
class SyncGuard {
 public:
  explicit SyncGuard(int& depth) : depth_(depth) { ++depth_; }
  ~SyncGuard() { --depth_; }
  // A copy would lower the count a second time without having raised it, so copying is ruled out.
  SyncGuard(const SyncGuard&) = delete;
  SyncGuard& operator=(const SyncGuard&) = delete;

 private:
  int& depth_;
};

// The title of a frame: its accelerator moves the focus to the frame's first control and,
// unlike a label's, never presses it.
class FrameTitle : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  bool event(QEvent* event) override {
    // Without a buddy, as when no focusable control follows the frame, the shortcut goes on to
    // QLabel.
    if (event->type() == QEvent::Shortcut && buddy()) {
      buddy()->setFocus(Qt::ShortcutFocusReason);
      return true;
    }
    return QLabel::event(event);
  }
};

// The kinds that take no focus; SetupAccelerators steps over them when it looks for the target of
// an accelerator.
bool IsLabelKind(Kind kind) {
  return kind == Kind::Label || kind == Kind::CentredLabel || kind == Kind::RightLabel || kind == Kind::Group ||
         kind == Kind::Icon;
}

bool HasDefaultButton(const ui::Layout& layout) {
  return std::any_of(layout.controls.begin(), layout.controls.end(),
                     [](const ui::ControlLayout& c) { return c.kind == Kind::DefaultButton; });
}

// fromStdString reads UTF-8, so the model's bytes have to pass through ShownText before they reach
// a widget.
QString ShownQt(const std::string& bytes) { return QString::fromStdString(ui::ShownText(bytes)); }

// A multi-line box holds its lines with CR LF, as on Windows; Qt's text has LF alone.
QString WidgetText(const ui::EditBox& box) {
  QString shown = ShownQt(box.Text());
  if (box.HasStyle(ui::kMultiLine)) shown.replace("\r\n", "\n");
  return shown;
}

// The reverse of WidgetText: "a\nb" from a multi-line widget becomes "a\r\nb". The text must hold
// LF alone, as Qt's does, or a CR would be doubled. The result is UTF-8, not the model's own
// bytes; Typed has MergeEdit produce those.
std::string TypedText(const ui::EditBox& box, QString text) {
  if (box.HasStyle(ui::kMultiLine)) text.replace("\n", "\r\n");
  return text.toStdString();
}

QString EditText(QWidget* widget) {
  if (auto* line = qobject_cast<QLineEdit*>(widget)) return line->text();
  if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) return plain->toPlainText();
  return {};
}

// Replaces the text but keeps the cursor where it was, cut to the new length: position 10 in a
// text of 4 characters becomes 4. setPlainText emits textChanged, so callers hold a SyncGuard, or
// the program's own write would come back as typing.
void SetEditText(QWidget* widget, const QString& text) {
  if (auto* line = qobject_cast<QLineEdit*>(widget)) {
    int cursor = line->cursorPosition();
    line->setText(text);
    line->setCursorPosition(std::min(cursor, static_cast<int>(text.size())));
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
    int cursor = plain->textCursor().position();
    plain->setPlainText(text);
    QTextCursor c = plain->textCursor();
    c.setPosition(std::min(cursor, static_cast<int>(text.size())));
    plain->setTextCursor(c);
  }
}

}  // namespace

DialogWindow::DialogWindow(ui::Dialog& dialog, QWidget* parent) : QDialog(parent), dialog_(dialog) {
  Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (dialog.GetLayout().minimizeBox) flags |= Qt::WindowMinimizeButtonHint;
  setWindowFlags(flags);
  setFont(DialogFont());
  setWindowIcon(ProgramIcon());
  QFontMetrics metrics(font());
  const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  // The average letter width, rounded: 52 letters over 26 give twice the average, and adding 1
  // before halving rounds it. Letters 364 pixels wide give 14, then 15 / 2 = 7. The lower bound of
  // 1 keeps ToPixels from collapsing every rectangle to nothing.
  baseX_ = std::max(1, (metrics.horizontalAdvance(letters) / 26 + 1) / 2);
  baseY_ = std::max(1, metrics.height());

  const ui::Layout& layout = dialog.GetLayout();
  setWindowTitle(ToQt(dialog.Caption()));
  QRect size = ToPixels({0, 0, layout.width, layout.height});
  setFixedSize(size.width(), size.height());

  std::vector<QWidget*> frames;
  for (const auto& control : dialog.Controls()) {
    QRect rect = ToPixels(control->Layout().rect);
    QWidget* widget = nullptr;
    if (control->GetKind() == Kind::Group) {
      // A frame with its title as a label on the frame's top line: the label's accelerator
      // then moves to the first control in the frame, as on Windows.
      const int half = QFontMetrics(font()).height() / 2;
      auto* frame = new QGroupBox(this);
      // Only the top edge moves down, by half a text line, so the frame's upper line runs behind
      // the middle of the title while its bottom stays in place.
      frame->setGeometry(rect.adjusted(0, half, 0, 0));
      frames.push_back(frame);
      auto* title = new FrameTitle(this);
      title->setTextFormat(Qt::PlainText);
      // The title paints its own background and so covers the frame line behind it; the side
      // margins leave a small gap before the line goes on.
      title->setAutoFillBackground(true);
      title->setContentsMargins(2, 0, 2, 0);
      title->move(rect.x() + 6, rect.y());
      // A group is represented in widgets_ by its title, not by its frame, so Refresh writes the
      // text there and SetupAccelerators finds a QLabel to give a buddy.
      widget = title;
    } else {
      widget = Build(*control);
      widget->setGeometry(rect);
    }
    widgets_[control.get()] = widget;
    if (control->Id() != ui::kNoId) ids_[widget] = control->Id();
    Bind(*control, widget);
  }
  // Frames lie beneath the controls they hold.
  for (QWidget* frame : frames) frame->lower();
  // Needs the finished widgets_ map, since a label's target comes later in the control order than
  // the label.
  SetupAccelerators();
  shown_.setSingleShot(true);
  connect(&shown_, &QTimer::timeout, this, [this] { dialog_.Shown(); });
  // Attached once every widget is recorded, so a change the model reports can find its widget.
  dialog.AttachView(this);
  // Named with its class: while the window is being built the call is this class's own.
  if (dialog.CentredOnScreen() || dialog.Position() != ui::Point{}) DialogWindow::PlacementChanged();
  // Build leaves captions, texts and check marks unset; the first Refresh fills them in.
  for (const auto& control : dialog.Controls()) Refresh(*control);
}

DialogWindow::~DialogWindow() {
  // Detaches only itself: if another view has been attached since, that one stays.
  if (dialog_.View() == this) dialog_.AttachView(nullptr);
}

// A horizontal unit is a quarter of baseX_, a vertical one an eighth of baseY_. With bases 7 and
// 16, a width of 100 units is 175 pixels and a height of 14 is 28. Multiplying before dividing
// keeps the fraction until the end, where it is cut off: 10 units across are 70 / 4 = 17.
QRect DialogWindow::ToPixels(const ui::Rect& r) const {
  return QRect(r.x * baseX_ / 4, r.y * baseY_ / 8, r.width * baseX_ / 4, r.height * baseY_ / 8);
}

QWidget* DialogWindow::WidgetOf(int id) const {
  ui::Control* control = dialog_.Find(id);
  auto it = widgets_.find(control);
  return it == widgets_.end() ? nullptr : it->second;
}

// Makes the bare widget for a control, with this window as its Qt parent and therefore its owner.
// The constructor sets the geometry and calls Bind afterwards. The kind of widget chosen here is
// what the casts in Bind and Refresh rely on, so a new kind has to be added in all three.
QWidget* DialogWindow::Build(ui::Control& control) {
  const ui::ControlLayout& described = control.Layout();
  switch (described.kind) {
    case Kind::Label:
    case Kind::CentredLabel:
    case Kind::RightLabel: {
      auto* label = new QLabel(this);
      Qt::Alignment across = described.kind == Kind::CentredLabel ? Qt::AlignHCenter
                             : described.kind == Kind::RightLabel ? Qt::AlignRight
                                                                  : Qt::AlignLeft;
      label->setAlignment(across | Qt::AlignTop);
      // Captions are shown literally, even when they contain something that looks like markup.
      label->setTextFormat(Qt::PlainText);
      return label;
    }
    case Kind::Group:  // built by the constructor
    case Kind::Icon: {
      auto* label = new QLabel(this);
      label->setPixmap(ProgramIcon().pixmap(32, 32));
      label->setAlignment(Qt::AlignCenter);
      return label;
    }
    case Kind::Button:
    case Kind::DefaultButton: {
      auto* button = new QPushButton(this);
      // Return presses a focused button only in a window that has a default button, as Qt
      // then draws it; elsewhere Qt would make the first button the default, and Return in a
      // list would press it (the dialog decides instead: see keyPressEvent).
      button->setAutoDefault(HasDefaultButton(dialog_.GetLayout()));
      button->setDefault(described.kind == Kind::DefaultButton);
      return button;
    }
    case Kind::CheckBox:
      return new QCheckBox(this);
    case Kind::RadioButton: {
      auto* radio = new QRadioButton(this);
      radio->setAutoExclusive(false);  // the dialog marks the group
      return radio;
    }
    case Kind::EditBox: {
      // Message bodies show and store the program's own wrap.
      if (control.HasStyle(ui::kMultiLine) && !control.HasStyle(ui::kReadOnly)) {
        auto* body = new BodyBox(this);
        if (!control.HasStyle(ui::kVScroll)) body->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        return body;
      }
      // Editable multi-line boxes have returned above, so those that get here are read-only and
      // can use Qt's own wrapping at the widget's width.
      if (control.HasStyle(ui::kMultiLine)) {
        auto* plain = new QPlainTextEdit(this);
        plain->setReadOnly(control.HasStyle(ui::kReadOnly));
        plain->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        plain->setWordWrapMode(QTextOption::WrapAnywhere);
        plain->setVerticalScrollBarPolicy(control.HasStyle(ui::kVScroll) ? Qt::ScrollBarAlwaysOn
                                                                         : Qt::ScrollBarAsNeeded);
        // Tab moves on to the next control instead of staying in the box.
        plain->setTabChangesFocus(true);
        return plain;
      }
      auto* line = new QLineEdit(this);
      line->setReadOnly(control.HasStyle(ui::kReadOnly));
      if (control.HasStyle(ui::kPassword)) line->setEchoMode(QLineEdit::Password);
      return line;
    }
    case Kind::ListBox:
      return new ListBoxView(static_cast<ui::ListBox&>(control), this);
  }
  // The constructor uses the result without a null test, so a kind outside the cases still gets an
  // empty label.
  return new QLabel(this);
}

// Connects user actions to dialog commands. Controls without a number are left out, because the
// commands name their control by number. BodyBox has to be tested before QPlainTextEdit, its base
// class, or message bodies would be sent through Typed as well as by the box itself.
void DialogWindow::Bind(ui::Control& control, QWidget* widget) {
  const int id = control.Id();
  if (id == ui::kNoId) return;
  widget->installEventFilter(this);
  if (auto* body = qobject_cast<BodyBox*>(widget)) {
    body->Bind(dialog_, id);  // the body box keeps its model up to date itself
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    connect(button, &QAbstractButton::clicked, this, [this, id] {
      dialog_.Click(id);
      // The model decides the check mark (a radio button stays marked when clicked again).
      if (ui::Control* c = dialog_.Find(id)) Refresh(*c);
    });
  } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
    auto* box = &static_cast<ui::EditBox&>(control);
    // textEdited comes only from the user's edits and not from setText, so no test of syncing_ is
    // needed here, unlike textChanged below.
    connect(line, &QLineEdit::textEdited, this, [this, box, line](const QString& text) { Typed(*box, line, text); });
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
    auto* box = &static_cast<ui::EditBox&>(control);
    connect(plain, &QPlainTextEdit::textChanged, this, [this, box, plain] {
      if (!syncing_) Typed(*box, plain, plain->toPlainText());
    });
  } else if (auto* list = qobject_cast<ListBoxView*>(widget)) {
    auto* model = &static_cast<ui::ListBox&>(control);
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, model, list, id] {
      // Follow may change the selection while the model is being shown; passing that back would
      // make the program's change look like the user's.
      if (syncing_) return;
      std::vector<int> rows = list->SelectedRows();
      if (model->HasStyle(ui::kExtendedSel) || model->HasStyle(ui::kMultipleSel)) {
        // The caret stays where the user put it, also on an item just deselected.
        const int caret = list->CurrentRow();
        // Without a current row the last selected one serves as caret: rows 2 and 5 give 5, and an
        // empty selection gives -1.
        dialog_.SelectItems(id, rows, caret >= 0 ? caret : (rows.empty() ? -1 : rows.back()));
      } else {
        dialog_.Select(id, rows.empty() ? -1 : rows.front());
      }
    });
    connect(list, &QAbstractItemView::doubleClicked, this, [this, id] { dialog_.DoubleClick(id); });
  }
}

// Merges the widget's whole text into the model's bytes. When MergeEdit yields no bytes, the model
// is left alone and the widget goes back to the model's text, which undoes the edit on screen.
void DialogWindow::Typed(ui::EditBox& box, QWidget* widget, const QString& text) {
  ui::MergedEdit merged = ui::MergeEdit(box.Text(), TypedText(box, text));
  if (!merged.bytes) {
    {
      // The inner scope lowers syncing_ again before RefuseCharacter runs, so events during that
      // call are handled as usual.
      SyncGuard guard(syncing_);
      SetEditText(widget, WidgetText(box));
    }
    RefuseCharacter(this, merged.refused);
    return;
  }
  // Held across Type, because the model may report the change back through ControlChanged before
  // Type returns.
  SyncGuard guard(syncing_);
  dialog_.Type(box.Id(), std::move(*merged.bytes));
}

void DialogWindow::SetupAccelerators() {
  const auto& controls = dialog_.Controls();
  for (size_t i = 0; i < controls.size(); ++i) {
    Kind kind = controls[i]->GetKind();
    // Only plain labels and frames without a number pass on their accelerator; centred and
    // right-aligned labels do not.
    if ((kind != Kind::Label && kind != Kind::Group) || controls[i]->Id() != ui::kNoId) continue;
    // The accelerator of a label or a frame moves the focus to the next control that takes it.
    QWidget* target = nullptr;
    // The first later control that is not a label kind wins: in the order label, icon, edit box,
    // the label leads to the edit box.
    for (size_t j = i + 1; j < controls.size() && !target; ++j)
      if (!IsLabelKind(controls[j]->GetKind())) target = widgets_[controls[j].get()];
    if (!target) continue;
    if (auto* label = qobject_cast<QLabel*>(widgets_[controls[i].get()])) label->setBuddy(target);
  }
}

// Call it once, before the window is shown: each call adds the system menu actions again. On false
// the dialog has already ended and there is nothing to show.
bool DialogWindow::Start() {
  dialog_.Open();
  if (dialog_.Ended()) return false;
  // Open may have changed any control since the constructor showed them.
  for (const auto& control : dialog_.Controls()) Refresh(*control);
  SetupSystemMenu();
  // A position from the dialog itself, noted by PlacementChanged in placed_, takes precedence over
  // centring on the owner.
  QWidget* owner = placed_ ? nullptr : parentWidget();
  if (owner) {
    // Centred over the owner, kept on the screen.
    QRect frame(QPoint(0, 0), size());
    frame.moveCenter(owner->window()->frameGeometry().center());
    if (QScreen* screen = owner->screen()) {
      QRect area = screen->availableGeometry();
      // The inner max keeps the upper bound from falling below the lower, which std::clamp
      // requires. On an area from 0 to 1919, a window 400 wide may start at 1519 at most; one 2000
      // wide would give -81, which is raised to 0, so its left edge stays visible.
      frame.moveLeft(std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() - frame.width())));
      frame.moveTop(std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() - frame.height())));
    }
    move(frame.topLeft());
  }
  return true;
}

// Enabling touches nothing but the widget's state. List boxes get the kind of change and the
// index, so the view can follow that one step; other controls are shown anew in full.
void DialogWindow::ControlChanged(ui::Control& control, ui::Change change, int index) {
  if (change == ui::Change::Enabled) {
    if (QWidget* widget = WidgetOf(control.Id())) widget->setEnabled(control.Enabled());
    return;
  }
  if (auto* list = dynamic_cast<ui::ListBox*>(&control)) return RefreshList(*list, change, index);
  Refresh(control);
}

void DialogWindow::Refresh(ui::Control& control) {
  auto it = widgets_.find(&control);
  if (it == widgets_.end()) return;
  QWidget* widget = it->second;
  SyncGuard guard(syncing_);
  widget->setEnabled(control.Enabled());
  if (auto* text = dynamic_cast<ui::StaticText*>(&control)) {
    // An icon is a label with a pixmap, which setText would replace.
    if (auto* label = qobject_cast<QLabel*>(widget); label && control.GetKind() != Kind::Icon) {
      label->setText(ToQt(text->Text()));
      // The constructor only moved the title, so its size has to follow its text.
      if (control.GetKind() == Kind::Group) label->resize(label->sizeHint());
    }
  } else if (auto* button = dynamic_cast<ui::Button*>(&control)) {
    static_cast<QAbstractButton*>(widget)->setText(ToQt(button->Text()));
  } else if (auto* check = dynamic_cast<ui::CheckBox*>(&control)) {
    auto* box = static_cast<QAbstractButton*>(widget);
    box->setText(ToQt(check->Text()));
    // setChecked does not emit clicked, so the mark is not sent back as a click.
    box->setChecked(check->Checked());
  } else if (auto* edit = dynamic_cast<ui::EditBox*>(&control)) {
    if (auto* body = qobject_cast<BodyBox*>(widget)) {
      body->Refresh();
      if (edit->Columns() > 0) ApplyColumns(*edit, widget);
      return;
    }
    QString shown = WidgetText(*edit);
    // Rewriting equal text would drop the selection and the undo history after each keystroke,
    // since Typed leads back here.
    if (EditText(widget) != shown) SetEditText(widget, shown);
    // The font comes before ApplyColumns, which measures digits in it.
    widget->setFont(edit->Font() ? ToQFont(*edit->Font()) : font());
    if (edit->Columns() > 0) ApplyColumns(*edit, widget);
  } else if (auto* list = dynamic_cast<ui::ListBox*>(&control)) {
    // Every change of the items reaches the widget as it happens: a widget with as many
    // items as the model shows them already, and filling a long list again would double
    // the time the window takes to open.
    auto* view = qobject_cast<ListBoxView*>(widget);
    bool mirrored = view && view->Count() == list->Count();
    RefreshList(*list, mirrored ? ui::Change::Selection : ui::Change::Reset, -1);
  }
}

void DialogWindow::RefreshList(ui::ListBox& list, ui::Change change, int index) {
  auto* view = qobject_cast<ListBoxView*>(widgets_[&list]);
  if (!view) return;
  SyncGuard guard(syncing_);
  view->setEnabled(list.Enabled());
  view->Follow(change, index);
}

// Fits an edit box to its line length L, where Columns() is L + 1: 73 columns mean L = 72.
// WidthChange gives the pixels to add or take away, with 0 leaving everything as it is.
void DialogWindow::ApplyColumns(ui::EditBox& box, QWidget* widget) {
  const int lineLength = box.Columns() - 1;
  QFontMetrics metrics(widget->font());
  const int digit = std::max(1, metrics.horizontalAdvance(QChar('0')));
  auto* plain = qobject_cast<QPlainTextEdit*>(widget);
  const int margin = plain ? 2 * static_cast<int>(plain->document()->documentMargin()) : 0;
  // From the geometry, not the viewport: a hidden scroll area lays out its viewport only when
  // it is shown, and every change of the model comes here before that.
  int client = widget->contentsRect().width();
  // Only a scroll bar that is always on takes room from the text; one shown as needed is not
  // counted.
  if (plain && plain->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
    client -= plain->verticalScrollBar()->sizeHint().width();
  // As many digits of the test line as the first line shows, then the width rule, both on
  // the width the text has (inside the document margins), so that L + 1 digits fit.
  const int text = client - margin;
  // With 592 pixels for text and digits of 8, 74 digits show. The count stays within 0 to 128 even
  // if the margins exceed the width.
  const int shown = std::min(128, std::max(0, text / digit));
  int change = ui::WidthChange(text, shown, lineLength);
  if (change == 0) return;
  // The window widens by as much as the box, so the space to the right of the box is kept. When
  // the box shrinks, the window keeps its width.
  if (change > 0) setFixedWidth(width() + change);
  widget->resize(widget->width() + change, widget->height());
  if (change > 0) {
    if (QScreen* screen = this->screen()) {
      // If the right edge is now at 1950 and the screen's at 1919, the window moves 31 pixels to
      // the left.
      int overflow = frameGeometry().right() - screen->availableGeometry().right();
      if (overflow > 0) move(x() - overflow, y());
    }
  }
}

void DialogWindow::SetupSystemMenu() {
  // Qt cannot reach the window manager's menu: the items are the window's context menu.
  for (const ui::SystemMenuItem& item : dialog_.SystemMenuItems()) {
    auto* action = new QAction(ToQt(item.text), this);
    // An item with empty text stands for a separator line.
    action->setSeparator(item.text.empty());
    // Copied for the lambda, which runs long after the loop's item reference is gone.
    const int id = item.id;
    connect(action, &QAction::triggered, this, [this, id] { dialog_.ChooseSystemMenuItem(id); });
    addAction(action);
  }
}

// The false for an empty menu lets the callers hand the event on to QDialog. Otherwise exec blocks
// until the menu closes, and a chosen item reaches the dialog through its triggered signal.
bool DialogWindow::OpenSystemMenu(const QPoint& at) {
  if (actions().isEmpty()) return false;
  QMenu::exec(actions(), at, nullptr, this);
  return true;
}

QPoint DialogWindow::KeyboardMenuPosition() const {
  QWidget* focused = focusWidget();
  if (!focused) return mapToGlobal(rect().center());
  if (auto* list = qobject_cast<ListBoxView*>(focused); list && list->currentIndex().isValid()) {
    // Only the visible part of the caret item counts: if it is scrolled out of view the
    // intersection is empty, and the middle of the list is used instead.
    const QRect item = list->visualRect(list->currentIndex()).intersected(list->viewport()->rect());
    if (!item.isEmpty()) return list->viewport()->mapToGlobal(item.center());
  }
  return focused->mapToGlobal(focused->rect().center());
}

void DialogWindow::contextMenuEvent(QContextMenuEvent* event) {
  const bool byMouse = event->reason() == QContextMenuEvent::Mouse;
  if (!OpenSystemMenu(byMouse ? event->globalPos() : KeyboardMenuPosition())) QDialog::contextMenuEvent(event);
}

void DialogWindow::PlacementChanged() {
  // Set before either branch, so Start leaves the position alone even when the dialog only asked
  // to be centred on the screen.
  placed_ = true;
  if (dialog_.CentredOnScreen()) {
    if (QScreen* screen = this->screen()) {
      QRect frame = frameGeometry();
      frame.moveCenter(screen->availableGeometry().center());
      move(frame.topLeft());
    }
    return;
  }
  QRect frame(QPoint(dialog_.Position().x, dialog_.Position().y), frameGeometry().size());
  move(PlaceOnScreens(frame, AvailableScreenAreas()));
}

void DialogWindow::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  // pos() includes the window frame, as move() does, so a position reported here can be handed
  // back through PlacementChanged unchanged. Moves made by the program are reported too.
  dialog_.HostMoved({pos().x(), pos().y()});
}

void DialogWindow::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) dialog_.HostMinimized(isMinimized());
}

void DialogWindow::CaptionChanged() { setWindowTitle(ToQt(dialog_.Caption())); }

void DialogWindow::FocusRequested(ui::Control& control) {
  auto it = widgets_.find(&control);
  if (it == widgets_.end()) return;
  it->second->setFocus(Qt::OtherFocusReason);
  // A single-line box gets its whole text selected, so typing replaces it.
  if (auto* line = qobject_cast<QLineEdit*>(it->second)) line->selectAll();
}

void DialogWindow::Ended() { done(dialog_.GetResult() == ui::Result::Ok ? QDialog::Accepted : QDialog::Rejected); }

// The dialog decides what Escape and the close box do: unless PressEscape ended it, the window
// stays open. QDialog::reject is deliberately not called, as it would close the window regardless.
void DialogWindow::reject() {
  dialog_.PressEscape();
  if (dialog_.Ended()) QDialog::done(dialog_.GetResult() == ui::Result::Ok ? QDialog::Accepted : QDialog::Rejected);
}

void DialogWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (ui::Control* focused = dialog_.Find(dialog_.FocusedId())) FocusRequested(*focused);
  // From the event loop: the window is mapped before the work after the map runs.
  shown_.start(0);
}

void DialogWindow::keyPressEvent(QKeyEvent* event) {
  // The Enter key of the number pad carries KeypadModifier; without it, that key counts as plain
  // like Return.
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  const bool plain = modifiers == Qt::NoModifier;
  switch (event->key()) {
    case Qt::Key_F1:
      if (plain) {
        dialog_.PressHelp();
        return;
      }
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (plain) {
        // Returning here keeps the key from QDialog, which would press its default button by its
        // own rule. Keys the switch leaves over, Escape among them, go to QDialog below, which
        // calls reject.
        dialog_.PressReturn();
        return;
      }
      break;
    case Qt::Key_Backspace:
      if (plain) {
        dialog_.PressBackspace();
        return;
      }
      break;
    case Qt::Key_Menu:
      if (plain && OpenSystemMenu(KeyboardMenuPosition())) return;
      break;
    case Qt::Key_F10:
      if (modifiers == Qt::ShiftModifier && OpenSystemMenu(KeyboardMenuPosition())) return;
      break;
    default:
      break;
  }
  QDialog::keyPressEvent(event);
}

bool DialogWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    auto it = ids_.find(watched);
    // Keeps the model's focus in step with Qt's. Focus moves during a widget update are not the
    // user's and are skipped. The event itself is passed on, so the widget still handles its focus
    // normally.
    if (it != ids_.end() && !syncing_) dialog_.FocusOn(it->second);
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace tesselin::qt

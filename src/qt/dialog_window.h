#pragma once
// The real window of a ui::Dialog: widgets built from its layout, each bound to its control
// model both ways, and the user's actions passed to the dialog as commands.
#include <QDialog>
#include <QTimer>
#include <map>

#include "ui/dialog.h"

class QWidget;

namespace tesselin::qt {

class DialogWindow : public QDialog, public ui::DialogView {
 public:
  DialogWindow(ui::Dialog& dialog, QWidget* parent);
  ~DialogWindow() override;

  ui::Dialog& Model() const { return dialog_; }
  // The widget of a control number (nullptr: none).
  QWidget* WidgetOf(int id) const;
  // Pixels of a dialog-unit rectangle in this window's font.
  QRect ToPixels(const ui::Rect& rect) const;

  // Opens the dialog model and shows its state; false when it ended while opening.
  bool Start();

  // ui::DialogView
  void ControlChanged(ui::Control& control, ui::Change change, int index) override;
  void CaptionChanged() override;
  void FocusRequested(ui::Control& control) override;
  void Ended() override;
  void PlacementChanged() override;

 protected:
  void reject() override;  // Escape and the close box
  // F1: the window's help; Return and Backspace: the dialog's (see ui::Dialog); the
  // context-menu key and Shift+F10: the system menu items, as the right mouse button.
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* Build(ui::Control& control);
  void Bind(ui::Control& control, QWidget* widget);
  void Refresh(ui::Control& control);
  void RefreshList(ui::ListBox& list, ui::Change change, int index);
  void ApplyColumns(ui::EditBox& box, QWidget* widget);
  void Typed(ui::EditBox& box, QWidget* widget, const QString& text);
  void SetupAccelerators();
  void SetupSystemMenu();
  // Opens the system menu items at at (global); false when the window has none.
  bool OpenSystemMenu(const QPoint& at);
  // Where a menu opened from the keyboard appears: on the focused control (a list's caret
  // item), not wherever the mouse happens to be.
  QPoint KeyboardMenuPosition() const;

  ui::Dialog& dialog_;
  std::map<const ui::Control*, QWidget*> widgets_;
  std::map<QObject*, int> ids_;
  int baseX_ = 1, baseY_ = 1;
  int syncing_ = 0;      // >0 while the window writes its widgets from the models
  bool placed_ = false;  // the dialog placed itself
  // Tells the dialog it is on the screen, from the event loop once the window is shown.
  QTimer shown_;
};

}  // namespace tesselin::qt

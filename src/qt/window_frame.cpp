/*
 * Places a dialog's window and ties it to its ui::Dialog through an event filter. ApplyWindowFrame
 * acts only on a dialog with system menu items: it sets the window flags first, then the position,
 * then installs a FrameWatcher. From then on moves and minimising flow from the window to the
 * dialog, and a chosen menu item comes back as a command id.
 */
#include "qt/window_frame.h"

#include <QContextMenuEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMoveEvent>
#include <QScreen>
#include <QWindowStateChangeEvent>

#include "qt/text.h"
#include "ui/dialog.h"

namespace tesselin::qt {
namespace {

// Reports the window's moves and state to the dialog and shows its system menu items.
class FrameWatcher : public QObject {
 public:
  FrameWatcher(QDialog& window, ui::Dialog& dialog) : QObject(&window), window_(window), dialog_(dialog) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &window_) return false;
    switch (event->type()) {
      case QEvent::Move:
        // The frame's corner is reported, the same corner window.move() takes below, so a stored
        // position brings the window back to its place. A minimised window's position is left out,
        // so it cannot replace the real one.
        if (!window_.isMinimized()) dialog_.Moved({window_.frameGeometry().left(), window_.frameGeometry().top()});
        break;
      case QEvent::WindowStateChange:
        dialog_.SetMinimised(window_.isMinimized());
        break;
      case QEvent::ContextMenu:
        ShowMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
      default:
        break;
    }
    return false;
  }

 private:
  void ShowMenu(const QPoint& where) {
    QMenu menu(&window_);
    menu.setFont(DialogFont());
    menu.addAction(QString::fromUtf8("最小化(&N)"), &window_, &QWidget::showMinimized);
    menu.addAction(QString::fromUtf8("閉じる(&C)"), &window_, &QDialog::reject);
    for (const auto& item : dialog_.SystemMenu()) {
      if (item.id == 0) {
        menu.addSeparator();
        continue;
      }
      // Copied by value: the action runs inside exec(), after the loop's item has gone.
      int id = item.id;
      menu.addAction(ToQt(item.text), &window_, [this, id] { dialog_.ChooseSystemCommand(id); });
    }
    menu.exec(where);
  }

  QDialog& window_;
  ui::Dialog& dialog_;
};

}  // namespace

void ApplyWindowFrame(QDialog& window, ui::Dialog& dialog) {
  if (dialog.SystemMenu().empty()) return;  // an ordinary dialog: its owner places it
  // The main window: a caption, a system menu and a minimise box; it is never resized.
  window.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                        Qt::WindowCloseButtonHint);
  if (const auto& where = dialog.Position()) {
    window.move(where->x, where->y);
  } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame(QPoint(0, 0), window.size());
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
  }
  // The window owns the watcher as its QObject parent; the dialog is held by reference and must
  // outlive the window's events.
  window.installEventFilter(new FrameWatcher(window, dialog));
}

}  // namespace tesselin::qt

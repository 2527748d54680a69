#pragma once
// Qt for the backend tests: one application for the run, and a way to act on the modal
// window that a call is about to open.
#include <QWidget>
#include <functional>

#include "qt/qt_ui.h"
#include "ui/services.h"

namespace tesselin::qt::testing {

// The Qt Ui together with the services a window gets (no file chooser): pass it where a
// window wants ui::Services&, use it as the QtUi elsewhere.
class QtServices : public QtUi {
 public:
  QtServices() : services_{*this, {}} {}
  operator ui::Services&() { return services_; }

 private:
  ui::Services services_;
};

// Runs act on the next modal window that opens (a message box, a dialog, the font dialog)
// as soon as it is shown; the call that opens it then returns as the action made it end.
void WhenModalOpens(std::function<void(QWidget*)> act);
// Processes events until done holds (at most two seconds); false when it never did.
bool WaitFor(const std::function<bool()>& done);
// Types text as an input method commits it (as ibus or fcitx do).
void Commit(QWidget* widget, const QString& text);
// Presses a key on the widget.
void Press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

}  // namespace tesselin::qt::testing

#include "qt_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <memory>

#include "qt/text.h"

namespace tesselin::qt::testing {
namespace {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "tesselin_qt_tests";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
    QApplication::setFont(DialogFont());
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

void Poll(QWidget* before, std::function<void(QWidget*)> act, int triesLeft) {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal && modal != before && modal->isVisible()) {
    modal->activateWindow();
    QApplication::processEvents();
    act(modal);
    return;
  }
  if (triesLeft == 0) {
    ADD_FAILURE() << "no modal window opened";
    return;
  }
  QTimer::singleShot(5, [before, act, triesLeft] { Poll(before, act, triesLeft - 1); });
}

}  // namespace

void WhenModalOpens(std::function<void(QWidget*)> act) {
  QWidget* before = QApplication::activeModalWidget();
  QTimer::singleShot(0, [before, act] { Poll(before, act, 400); });
}

bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 400 && !done(); ++i) QTest::qWait(5);
  return done();
}

void Commit(QWidget* widget, const QString& text) {
  QInputMethodEvent event;
  event.setCommitString(text);
  QApplication::sendEvent(widget, &event);
}

void Press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers);
  QApplication::sendEvent(widget, &release);
}

}  // namespace tesselin::qt::testing

// Fontconfig keeps caches of the fonts it matched until the process ends, even after the
// application is gone; a run of many font-heavy tests in one process would report them. The
// leak checker is told so, and still reports every leak of the program's own.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

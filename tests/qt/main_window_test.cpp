/*
 * Runs the help window and the main window as a user meets them, with windows really opened and
 * their pages, places, menus and texts read back. RunModal and app.Run return only when the window
 * has ended, so a test first arranges with WhenModalOpens what shall happen inside and then makes
 * the call. The action looks at the window and ends it through the dialog's model, and what is
 * left, such as stored settings or the outcome, is checked after the call. Popup menus block in
 * the same way and have their own helper, WhenMenuOpens.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "app/main_dialog.h"
#include "app/tesselin_app.h"
#include "qt/dialog_window.h"
#include "qt/help_window.h"
#include "qt/list_box_view.h"
#include "qt/qt_ui.h"
#include "qt_test_support.h"
#include "settings/settings.h"
#include "support/world.h"

namespace tesselin::qt {
namespace {
using testing::WhenModalOpens;

const QString kHelpFolder = QString(TESSELIN_SOURCE_DIR) + "/help";

TEST(HelpWindowTest, OpensTheTopicOfAWindowOrTheContents) {
  auto* window = new HelpWindow(kHelpFolder, nullptr);
  ASSERT_TRUE(window->Show(ui::HelpCommand::Context, 0x20000 + MainDialog::kResource));
  EXPECT_EQ(window->CurrentPage(), "topic-20066.html");
  // A topic's page is named after its context number in hexadecimal: 0x20000 + 144 is 0x20090,
  // hence topic-20090.html. A number without such a page, like the one for 999, falls back to the
  // contents.
  ASSERT_TRUE(window->Show(ui::HelpCommand::Context, 0x20000 + 144));
  EXPECT_EQ(window->CurrentPage(), "topic-20090.html");
  window->Show(ui::HelpCommand::Context, 0x20000 + 999);
  EXPECT_EQ(window->CurrentPage(), "index.html") << "a window without its own page gets the contents";
  window->Show(ui::HelpCommand::HelpOnHelp, 0);
  EXPECT_EQ(window->CurrentPage(), "help-on-help.html");
  window->Show(ui::HelpCommand::Contents, 0);
  EXPECT_EQ(window->CurrentPage(), "index.html");
  window->close();
}

TEST(HelpWindowTest, SearchesByKey) {
  auto* window = new HelpWindow(kHelpFolder, nullptr);
  ASSERT_TRUE(window->Show(ui::HelpCommand::Search, 0));
  EXPECT_EQ(window->CurrentPage(), "search.html");
  EXPECT_GT(window->OfferedKeys().size(), 30) << "every key of every page";
  // Searching narrows the offered keys to those that fit, and OpenOffered counts within that
  // narrowed list, so 0 is its first entry.
  window->SearchFor(QString::fromUtf8("テーブルファイル"));
  QStringList offered = window->OfferedKeys();
  ASSERT_FALSE(offered.isEmpty());
  EXPECT_TRUE(offered.front().contains(QString::fromUtf8("パスの設定"))) << offered.join("|").toStdString();
  window->OpenOffered(0);
  EXPECT_EQ(window->CurrentPage(), "topic-20090.html");
  window->SearchFor("no such key at all");
  EXPECT_TRUE(window->OfferedKeys().isEmpty());
  window->close();
}

TEST(HelpWindowTest, MissingPagesCannotBeShown) {
  auto* window = new HelpWindow("/nonexistent/help", nullptr);
  // With no pages to read, Show reports failure to its caller.
  EXPECT_FALSE(window->Show(ui::HelpCommand::Contents, 0));
  window->close();
}

TEST(MainWindowFrameTest, StoredPositionMovesAndMinimising) {
  tesselin::testing::World world;
  // The stored position is written before the dialog is made and run, together with the kSet flag
  // that goes with it.
  WriteSettingInt(settings::kWindow, settings::kSet, 1);
  WriteSettingInt(settings::kWindow, settings::kLeft, 40);
  WriteSettingInt(settings::kWindow, settings::kTop, 30);
  testing::QtServices ui;
  PatrolScript script;
  script.id = "AB123";
  Environment env;
  MainDialog dialog(ui, script, MainWindows{}, env);
  WhenModalOpens([&](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), "Tesselin for AB123");
    EXPECT_EQ(w->frameGeometry().topLeft(), QPoint(40, 30));
    EXPECT_TRUE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    w->move(100, 80);
    // The move reaches the dialog through the window's events, so they are processed before its
    // position is asked for.
    QApplication::processEvents();
    EXPECT_EQ(dialog.Position(), (ui::Point{100, 80}));
    dialog.Click(ui::kIdOk);
  });
  EXPECT_EQ(ui.RunModal(dialog), ui::Result::Ok);
  // The default of -1 differs from both the old and the new coordinates, so a missing setting
  // cannot pass for a stored one.
  EXPECT_EQ(GetSettingInt(settings::kWindow, settings::kLeft, -1), 100);
  EXPECT_EQ(GetSettingInt(settings::kWindow, settings::kTop, -1), 80);
}

TEST(MainWindowFrameTest, F1OpensTheTopicOfTheWindowBesideIt) {
  tesselin::testing::World world;
  testing::QtServices ui;
  PatrolScript script;
  MainDialog dialog(ui, script, MainWindows{}, Environment{});
  WhenModalOpens([&](QWidget* w) {
    testing::Press(w, Qt::Key_F1);
    QApplication::processEvents();
    auto helps = w->findChildren<HelpWindow*>();
    // The dialog is ended before the assertion, because a failed ASSERT leaves the action at once
    // and RunModal would then wait for a window that nobody closes. The help windows were
    // collected beforehand.
    dialog.PressEscape();
    ASSERT_EQ(helps.size(), 1) << "the help window belongs to the main window, so it is not blocked";
    EXPECT_TRUE(helps.front()->isVisible());
    EXPECT_EQ(helps.front()->CurrentPage(), "topic-20066.html");
  });
  ui.RunModal(dialog);
}

// The main window on the demo data: one line for each entry, the first selected; leaves it.
void ShowsTheDemo(QWidget* w, TesselinApp& app) {
  EXPECT_EQ(w->windowTitle(), "Tesselin for DEMO");
  auto* window = static_cast<DialogWindow*>(w);
  auto* list = qobject_cast<ListBoxView*>(window->WidgetOf(MainDialog::kList));
  ASSERT_TRUE(list);
  EXPECT_GT(list->Count(), 3);
  EXPECT_EQ(list->Count(), static_cast<int>(app.Script().EntryCount()));
  EXPECT_EQ(list->CurrentRow(), 0);
  // Ends the main window by Escape, which makes the program's run come back as cancelled.
  static_cast<DialogWindow*>(w)->Model().PressEscape();
}

// Runs act on the popup menu that is about to open, as soon as it is shown.
void WhenMenuOpens(std::function<void(QMenu*)> act, int triesLeft = 400) {
  // Looks every 5 ms and arms itself again until a visible popup is there, about two seconds in
  // all with the default tries. A timer is needed because the call that opens the menu does not
  // return while the menu is open.
  QTimer::singleShot(5, [act, triesLeft] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()); menu && menu->isVisible()) {
      act(menu);
    } else if (triesLeft > 0) {
      WhenMenuOpens(act, triesLeft - 1);
    } else {
      ADD_FAILURE() << "no menu opened";
    }
  });
}

QStringList ItemTexts(const QMenu* menu) {
  QStringList texts;
  // A separator is written as "-", so that the comparison covers the grouping of the items too.
  for (const QAction* action : menu->actions()) texts << (action->isSeparator() ? "-" : action->text());
  return texts;
}

// The system menu items (about, help contents, search by key, help on help) from the
// keyboard: the context-menu key and Shift+F10 open the same menu as the right button.
TEST(MainWindowFrameTest, TheSystemMenuOpensFromTheKeyboardAsWithTheMouse) {
  tesselin::testing::World world;
  testing::QtServices ui;
  PatrolScript script;
  MainDialog dialog(ui, script, MainWindows{}, Environment{});
  const QStringList expected = {"-",
                                QString::fromUtf8("Tesselin for Velkarin について..."),
                                QString::fromUtf8("ヘルプ目次..."),
                                QString::fromUtf8("キーで検索..."),
                                "-",
                                QString::fromUtf8("ヘルプの使い方...")};
  WhenModalOpens([&](QWidget* w) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QWidget* list = static_cast<DialogWindow*>(w)->WidgetOf(MainDialog::kList);
    ASSERT_EQ(QApplication::focusWidget(), list);
    QStringList offered;
    auto closeMenu = [&offered](QMenu* menu) {
      offered = ItemTexts(menu);
      menu->close();
    };
    // Must come before the event: sendEvent returns only after the menu has closed, and by then
    // the texts have been collected.
    WhenMenuOpens(closeMenu);
    QContextMenuEvent click(QContextMenuEvent::Mouse, list->rect().center(), list->mapToGlobal(list->rect().center()));
    QApplication::sendEvent(list, &click);
    EXPECT_EQ(offered, expected) << "the right button";
    // Emptied between the ways of opening, or a key that opens no menu would pass with the texts
    // of the menu before.
    offered.clear();
    WhenMenuOpens(closeMenu);
    QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(offered, expected) << "Shift+F10";
    offered.clear();
    WhenMenuOpens([](QMenu* menu) {
      const QList<QAction*> items = menu->actions();
      // Entry 0 is the leading separator and 1 the about item, so 2 is the help contents, whose
      // page is checked below.
      menu->setActiveAction(items.at(2));
      QTest::keyClick(menu, Qt::Key_Return);
    });
    QTest::keyClick(list, Qt::Key_Menu);
    QApplication::processEvents();
    auto helps = w->findChildren<HelpWindow*>();
    dialog.PressEscape();
    ASSERT_EQ(helps.size(), 1) << "the context-menu key, then help contents";
    EXPECT_EQ(helps.front()->CurrentPage(), "index.html");
  });
  ui.RunModal(dialog);
}

// The windowed start on the demo data: the main window opens with one line for each entry.
TEST(MainWindowFrameTest, TheStartShowsTheDemoScript) {
  tesselin::testing::World world;
  // The program works on a copy of the demo inside the test's own world, so the files in the
  // source tree stay as they are.
  std::filesystem::copy(std::filesystem::path(TESSELIN_SOURCE_DIR) / "examples/demo", world.Root() / "c",
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  testing::QtServices ui;
  Environment env;
  env.tablePath = "C:\\V\\DEMO.TBL";
  TesselinApp app(ui, env, MainWindows{});
  // The demo holds lines a save would drop: they are told before the main window opens.
  QString reportCaption;
  WhenModalOpens([&](QWidget* box) {
    reportCaption = box->windowTitle();
    // Arranged while the report box is still the active modal window. WhenModalOpens passes over
    // the window that is active at that moment, so this action waits for the main window and does
    // not act on the box a second time.
    WhenModalOpens([&](QWidget* w) { ShowsTheDemo(w, app); });
    static_cast<QMessageBox*>(box)->buttons().front()->click();
  });
  EXPECT_EQ(app.Run(), TesselinApp::Outcome::Cancelled);
  EXPECT_EQ(reportCaption, QString::fromUtf8("データの読み込み"));
}

}  // namespace
}  // namespace tesselin::qt

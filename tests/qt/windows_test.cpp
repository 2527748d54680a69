// The first windows played with real key presses: accelerators, Return, Escape.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>

#include "app/name_edit_dialog.h"
#include "dialogs/file_chooser_dialog.h"
#include "dialogs/patrol_mode_dialog.h"
#include "forum/message_list_dialog.h"
#include "mail/destination_chooser_dialog.h"
#include "mail/destination_list.h"
#include "messages/message_edit_dialog.h"
#include "platform/codec.h"
#include "qt/dialog_window.h"
#include "qt/list_box_view.h"
#include "qt/qt_ui.h"
#include "qt_test_support.h"
#include "script/forum_entry.h"
#include "script/patrol_script.h"
#include "support/world.h"

namespace tesselin::qt {
namespace {

using testing::WhenModalOpens;

using platform::Sjis;

// Null while no window of the program is active, which is why the keyboard tests wait for the
// window to become active before their first key.
QWidget* Focused() { return QApplication::focusWidget(); }

// A button's accelerator clicks it after a short animation.
void Accelerator(Qt::Key key) {
  QTest::keyClick(Focused(), key, Qt::AltModifier);
  // Waiting runs the event loop: the click and the change of focus have to be over before the
  // caller checks them.
  QTest::qWait(150);
}

// Walks through the name editor: its kind, name and description, then a refused name and a good
// one. RunModal returns only when the window closes, so the whole play is handed to WhenModalOpens
// beforehand and the results are checked afterwards.
TEST(WindowsTest, TheNameEditorIsPlayedFromTheKeyboard) {
  testing::QtServices ui;
  NameEditDialog dialog(ui);
  QString refusal;
  WhenModalOpens([&](QWidget* w) {
    auto* window = static_cast<DialogWindow*>(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // Choosing the board turns the name field off; the next accelerator turns it on again but
    // leaves the password off.
    Accelerator(Qt::Key_B);
    EXPECT_TRUE(dialog.Radio(NameEditDialog::kBbs).Checked());
    EXPECT_FALSE(window->WidgetOf(NameEditDialog::kName)->isEnabled());
    Accelerator(Qt::Key_F);
    EXPECT_TRUE(window->WidgetOf(NameEditDialog::kName)->isEnabled());
    EXPECT_FALSE(window->WidgetOf(NameEditDialog::kPassword)->isEnabled());
    Accelerator(Qt::Key_N);
    EXPECT_EQ(Focused(), window->WidgetOf(NameEditDialog::kName));
    QTest::keyClicks(Focused(), "F-TEST");
    Accelerator(Qt::Key_A);
    EXPECT_EQ(Focused(), window->WidgetOf(NameEditDialog::kDescription));
    QTest::keyClicks(Focused(), "Test");
    // The message box opens inside the Return key press below, which waits until the box is
    // closed, so what answers it must be registered before that press.
    WhenModalOpens([&](QWidget* box) {
      refusal = static_cast<QMessageBox*>(box)->text() + "|" + box->windowTitle();
      QTest::keyClick(box, Qt::Key_Return);
    });
    QTest::keyClick(Focused(), Qt::Key_Return);
    // The refused name must not close the editor: "F-TEST" differs from the accepted "FTEST" in
    // the hyphen alone.
    EXPECT_TRUE(w->isVisible());
    auto* name = static_cast<QLineEdit*>(window->WidgetOf(NameEditDialog::kName));
    name->setFocus();
    // With the old text selected, typing replaces it; otherwise the field would hold both names.
    name->selectAll();
    QTest::keyClicks(name, "FTEST");
    QTest::keyClick(name, Qt::Key_Return);
  });
  EXPECT_EQ(ui.RunModal(dialog), ui::Result::Ok);
  EXPECT_EQ(refusal, QString::fromUtf8("不正な文字が含まれています\n確認してください|名称"));
  EXPECT_EQ(dialog.name, "FTEST");
  EXPECT_EQ(dialog.description, "Test");
  EXPECT_EQ(dialog.isBbs, 0);
}

TEST(WindowsTest, ThePatrolDaysFromTheKeyboardAndEscape) {
  testing::QtServices ui;
  PatrolModeDialog dialog(ui);
  dialog.mode = 2;
  WhenModalOpens([&](QWidget* w) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    Accelerator(Qt::Key_Y);  // the frame's accelerator: to 月
    EXPECT_EQ(Focused(), static_cast<DialogWindow*>(w)->WidgetOf(PatrolModeDialog::kMonday))
        << Focused()->metaObject()->className();
    // Space ticks the focused day and Return accepts the window; the day comes back in daysText as
    // its Shift-JIS character.
    QTest::keyClick(Focused(), Qt::Key_Space);
    QTest::keyClick(Focused(), Qt::Key_Return);
  });
  EXPECT_EQ(ui.RunModal(dialog), ui::Result::Ok);
  EXPECT_EQ(dialog.mode, 2);
  EXPECT_EQ(dialog.daysText, Sjis("月"));

  PatrolModeDialog again(ui);
  // The second window is given a day and left with Escape: the result is Cancel and the given day
  // stays in place.
  again.mode = 1;
  again.daysText = Sjis("金");
  WhenModalOpens([&](QWidget* w) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(Focused(), Qt::Key_Escape);
  });
  EXPECT_EQ(ui.RunModal(again), ui::Result::Cancel);
  EXPECT_EQ(again.daysText, Sjis("金"));
}

// Double-clicks the item of a list box as the mouse does.
void DoubleClickItem(ListBoxView* list, const QString& text) {
  // Asks for all rows with exactly this text, so a missing or a doubled name fails the check
  // below. That failure ends only this helper; the calling test goes on.
  QModelIndexList found = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, text, -1, Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1) << text.toStdString();
  QPoint at = list->visualRect(found.front()).center();
  // visualRect answers in the coordinates of the viewport, so the mouse events go there and not to
  // the list itself. A single click comes first, as in a real double click.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// A folder with a table file and a subfolder with another, and the chooser opened on it.
class FileChooserWindowTest : public ::testing::Test {
 protected:
  // The files are written in lower case and asked for in capitals: names are matched without
  // regard to case and listed in capitals.
  void SetUp() override {
    world.Write("C:\\data\\sub\\inner.tbl", "i");
    world.Write("C:\\data\\top.tbl", "t");
    chooser.path = "C:\\DATA\\";
    chooser.pattern = "*.TBL";
  }
  tesselin::testing::World world;
  testing::QtServices ui;
  // Declared after ui, which it is built from: members are constructed in this order and destroyed
  // in reverse.
  FileChooserDialog chooser{ui};
};

// The events are sent straight to the lists, so no active window is needed. The double click on
// the folder refills the file list; the one on the file closes the window with its full path.
TEST_F(FileChooserWindowTest, TheFileChooserIsPlayedWithTheMouse) {
  WhenModalOpens([&](QWidget* w) {
    auto* window = static_cast<DialogWindow*>(w);
    auto* dirs = qobject_cast<ListBoxView*>(window->WidgetOf(FileChooserDialog::kDirList));
    auto* files = qobject_cast<ListBoxView*>(window->WidgetOf(FileChooserDialog::kFileList));
    EXPECT_EQ(files->ItemText(0), "TOP.TBL");
    DoubleClickItem(dirs, "[SUB]");
    ASSERT_EQ(files->Count(), 1);
    EXPECT_EQ(files->ItemText(0), "INNER.TBL");
    DoubleClickItem(files, "INNER.TBL");
  });
  EXPECT_EQ(ui.RunModal(chooser), ui::Result::Ok);
  EXPECT_EQ(chooser.path, "C:\\DATA\\SUB\\INNER.TBL");
}

TEST_F(FileChooserWindowTest, TheFileChooserIsPlayedFromTheKeyboard) {
  WhenModalOpens([&](QWidget* w) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    auto* window = static_cast<DialogWindow*>(w);
    auto* dirs = qobject_cast<ListBoxView*>(window->WidgetOf(FileChooserDialog::kDirList));
    auto* files = qobject_cast<ListBoxView*>(window->WidgetOf(FileChooserDialog::kFileList));
    ASSERT_EQ(Focused(), dirs);
    ASSERT_EQ(dirs->ItemText(1), "[SUB]");
    QTest::keyClick(dirs, Qt::Key_Down);
    QTest::keyClick(dirs, Qt::Key_Return);
    ASSERT_TRUE(w->isVisible()) << "Return on a folder enters it";
    ASSERT_EQ(files->Count(), 1);
    EXPECT_EQ(files->ItemText(0), "INNER.TBL");
    QTest::keyClick(dirs, Qt::Key_Backspace);
    EXPECT_EQ(files->ItemText(0), "TOP.TBL") << "Backspace goes up";
    EXPECT_EQ(dirs->SelectedRows(), std::vector<int>{1}) << "on the folder it came from";
    // Going up left the folder selected, so Return enters it again with no arrow key before it.
    QTest::keyClick(dirs, Qt::Key_Return);
    EXPECT_EQ(files->ItemText(0), "INNER.TBL");
    Accelerator(Qt::Key_F);
    ASSERT_EQ(Focused(), files);
    QTest::keyClick(files, Qt::Key_Down);  // the only file: selected by the first arrow
    QTest::keyClick(files, Qt::Key_Return);
  });
  EXPECT_EQ(ui.RunModal(chooser), ui::Result::Ok);
  EXPECT_EQ(chooser.path, "C:\\DATA\\SUB\\INNER.TBL");
}

// The sysop mail and bulletin-board list has no default button: Return in its list edits the
// selected message, and presses no button that Qt would have made the default.
TEST(WindowsTest, ReturnInTheMessageListEditsTheSelectedMessage) {
  tesselin::testing::World world;
  // Two messages, each with a title, a body line and the line that ends it, in the file named
  // after the forum.
  world.WriteLines("C:\\V\\FORUM\\FSTAR.BUL", {Sjis("SUB:一通目"), "1", "/POST", Sjis("SUB:二通目"), "2", "/POST"});
  PatrolScript script;
  script.forumDir = "C:\\V\\FORUM\\";
  ForumEntry forum;
  forum.name = "FSTAR";
  forum.label = Sjis("星の会議室");
  testing::QtServices ui;
  MessageListDialog dialog(ui, script, forum, true);
  // Stays as it is if no editor opens, so that failure shows in the final comparison.
  QString editedTitle = "not opened";
  WhenModalOpens([&](QWidget* w) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    auto* list = static_cast<DialogWindow*>(w)->WidgetOf(MessageListDialog::kMessages);
    ASSERT_EQ(Focused(), list);
    QTest::keyClick(list, Qt::Key_Down);
    WhenModalOpens([&](QWidget* editor) {
      editedTitle =
          qobject_cast<QLineEdit*>(static_cast<DialogWindow*>(editor)->WidgetOf(MessageEditDialog::kTitle))->text();
      QTest::keyClick(editor, Qt::Key_Escape);
    });
    QTest::keyClick(list, Qt::Key_Return);
    // Reached once the editor is closed, since the Return above waits for it; this closes the list
    // and lets RunModal return.
    dialog.PressEscape();
  });
  ui.RunModal(dialog);
  EXPECT_EQ(editedTitle, QString::fromUtf8("二通目"));
}

// A note of 40 bytes behind a number padded to its column is wider than the list: it is shown
// whole, with a horizontal scroll bar, and not cut off with "…".
TEST(WindowsTest, TheDestinationChooserShowsWholeNotes) {
  testing::QtServices ui;
  ForumEntry mail;
  mail.label = Sjis("個人メール");
  const std::string note = Sjis("天文同好会の連絡係で週末の観望会担当の方");
  // Twenty characters of two bytes each make the longest note allowed, so the widest case is the
  // one tested.
  ASSERT_EQ(note.size(), kMaxDestinationNote);
  // More lines than the list shows at once, the long one not the first.
  std::vector<std::string> lines = {DestinationLine("KVA01234", Sjis("ミナト")), DestinationLine("KVB56789", note)};
  for (char c = '1'; c <= '9'; ++c) lines.push_back(DestinationLine(std::string("KVC") + c, Sjis("会員")));
  DestinationChooserDialog chooser(ui, mail, lines);
  WhenModalOpens([&](QWidget* w) {
    auto* list = qobject_cast<ListBoxView*>(static_cast<DialogWindow*>(w)->WidgetOf(DestinationChooserDialog::kList));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 11);
    for (int row = 0; row < list->Count(); ++row) {
      const QString text = list->ItemText(row);
      // A row narrower than its text would be drawn cut off.
      EXPECT_GE(list->visualRect(list->model()->index(row, 0)).width(), list->fontMetrics().horizontalAdvance(text))
          << text.toStdString();
    }
    EXPECT_GT(list->horizontalScrollBar()->maximum(), 0) << "the rest is scrolled to";
    static_cast<DialogWindow*>(w)->Model().PressEscape();
  });
  ui.RunModal(chooser);
}

}  // namespace
}  // namespace tesselin::qt

// List boxes in the Qt window (offscreen): a selection set by the program arrives as one
// selection change, the user's extended and multiple selections reach the model, each change
// of the items reaches the rows with its own signal, disabling a list keeps its items, and the
// keys select as in the platform's list boxes.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTest>
#include <string>
#include <vector>

#include "qt/dialog_window.h"
#include "qt/list_box_view.h"
#include "qt_test_support.h"
#include "ui/dialog.h"

namespace tesselin::qt {
namespace {

using ui::Kind;

// The same number names a list everywhere in these tests: List(id) is the dialog's side of it,
// WidgetOf(id) the widget in the window, and commands[id] its count of notifications.
enum : int { kExtended = 10, kMultiple = 11 };

const ui::Layout kLayout{902,
                         "LISTS",
                         200,
                         120,
                         {
                             {Kind::ListBox, kExtended, "", {4, 4, 90, 100}, ui::kExtendedSel},
                             {Kind::ListBox, kMultiple, "", {100, 4, 90, 100}, ui::kMultipleSel},
                         }};

class ListsDialog : public ui::Dialog {
 public:
  // Fills both lists with "ITEM0", "ITEM1" and so on while no window exists yet, so the window
  // starts with the items already there. Tests that want row signals make their changes later, on
  // the shown window.
  ListsDialog(ui::Services& services, int count) : Dialog(services, kLayout) {
    for (int id : {kExtended, kMultiple}) {
      for (int i = 0; i < count; ++i) List(id).Add("ITEM" + std::to_string(i));
      On(id, ui::Notification::SelectionChanged, [this, id] { ++commands[id]; });
    }
  }
  // How often each list reported SelectionChanged. Reading an id that has reported nothing gives
  // 0, which is what the tests of program changes compare with.
  std::map<int, int> commands;
};

// A shown window of the dialog.
class ListWindowTest : public ::testing::Test {
 protected:
  // The order of the three members matters: the dialog is built on the services and the window on
  // the dialog, and they are destroyed in reverse, so that the window goes first.
  testing::QtServices ui;
  ListsDialog dialog{ui, 1000};
  DialogWindow window{dialog, nullptr};

  // A failed assertion here keeps the test body from running. The events are processed so that the
  // window is shown and laid out before a test asks where a row lies.
  void SetUp() override {
    ASSERT_TRUE(window.Start());
    window.show();
    QApplication::processEvents();
  }
  ListBoxView* Widget(int id) { return qobject_cast<ListBoxView*>(window.WidgetOf(id)); }
  std::vector<int> WidgetRows(int id) { return Widget(id)->SelectedRows(); }
  // Clicks as the user does, in the middle of a row. The row is scrolled into view first, because
  // with 1000 items most rows lie outside the viewport and their rectangle could not be hit; the
  // click goes to the viewport, which takes the mouse events of an item view.
  void ClickItem(int id, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    ListBoxView* list = Widget(id);
    const QModelIndex item = list->model()->index(row, 0);
    list->scrollTo(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualRect(item).center());
    QApplication::processEvents();
  }
};

// Counts the signals of the view's selection model, not the dialog's commands, to show that a
// selection of many separate ranges is handed over whole and not row by row.
TEST_F(ListWindowTest, AProgramSelectionIsOneSelectionChange) {
  int changes = 0;
  QObject::connect(Widget(kExtended)->selectionModel(), &QItemSelectionModel::selectionChanged,
                   [&changes] { ++changes; });
  std::vector<int> indices;
  // Gives 700 rows: 0 to 99 in one block, then 600 in pairs such as 100-101 and 103-104, since
  // each multiple of 3 from 102 on is left out. Selecting them range by range would raise far more
  // than one signal.
  for (int i = 0; i < 1000; ++i)
    if (i % 3 != 0 || i < 100) indices.push_back(i);
  ASSERT_TRUE(dialog.List(kExtended).SetSelection(indices));
  EXPECT_EQ(changes, 1);
  // Another selection: the old one cleared, then the new one in one step.
  indices.erase(indices.begin(), indices.begin() + 50);
  ASSERT_TRUE(dialog.List(kExtended).SetSelection(indices));
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(WidgetRows(kExtended), indices);
  // The caret goes to the last index of the selection, here 998, as 999 is a multiple of 3.
  EXPECT_EQ(Widget(kExtended)->CurrentRow(), indices.back());
  EXPECT_EQ(dialog.commands[kExtended], 0) << "the program's own change is no command";

  ASSERT_TRUE(dialog.List(kExtended).SetSelection({}));
  // An empty selection needs the clearing step only, so the count rises by one, from 3 to 4.
  EXPECT_EQ(changes, 4);
  EXPECT_TRUE(WidgetRows(kExtended).empty());
}

// Each click starts from what the one before left behind, both the selection and the item from
// which Shift extends, so the order of the clicks is part of the test.
TEST_F(ListWindowTest, TheUsersExtendedSelectionReachesTheModel) {
  ClickItem(kExtended, 4);
  ClickItem(kExtended, 6, Qt::ShiftModifier);
  EXPECT_EQ(dialog.List(kExtended).SelectedIndices(), (std::vector<int>{4, 5, 6}));
  // Control adds row 1 without dropping 4 to 6, and makes row 1 the start of the next Shift range.
  // That is why Shift on row 3 then gives 1 to 3 and the old range is gone.
  ClickItem(kExtended, 1, Qt::ControlModifier);
  EXPECT_EQ(dialog.List(kExtended).SelectedIndices(), (std::vector<int>{1, 4, 5, 6}));
  EXPECT_EQ(WidgetRows(kExtended), (std::vector<int>{1, 4, 5, 6}));
  EXPECT_EQ(dialog.List(kExtended).Current(), 1) << "the caret is where the user clicked";
  EXPECT_EQ(Widget(kExtended)->CurrentRow(), 1);
  // Shift extends from the item clicked last.
  ClickItem(kExtended, 3, Qt::ShiftModifier);
  EXPECT_EQ(dialog.List(kExtended).SelectedIndices(), (std::vector<int>{1, 2, 3}));
  // Four clicks have changed the selection so far. The bound is a lower one, so a click that is
  // reported in more than one step passes too.
  EXPECT_GE(dialog.commands[kExtended], 4);
  // A click without a modifier replaces the whole selection by its own row.
  ClickItem(kExtended, 8);
  EXPECT_EQ(dialog.List(kExtended).SelectedIndices(), (std::vector<int>{8}));
}

TEST_F(ListWindowTest, EachClickTogglesAnItemOfAMultipleList) {
  ClickItem(kMultiple, 0);
  ClickItem(kMultiple, 2);
  ClickItem(kMultiple, 5);
  // The second click on row 0 takes it away again while 2 and 5 stay. It counts as a command like
  // the others, which makes four.
  ClickItem(kMultiple, 0);
  EXPECT_EQ(dialog.List(kMultiple).SelectedIndices(), (std::vector<int>{2, 5}));
  EXPECT_EQ(dialog.commands[kMultiple], 4);
}

TEST_F(ListWindowTest, DisablingAListKeepsItsItemsAndSelection) {
  ASSERT_TRUE(dialog.List(kExtended).SetSelection({3, 7}));
  QAbstractItemModel* items = Widget(kExtended)->model();
  // Counts the four signals by which a model says that its rows were rebuilt, moved, added or
  // removed. Rows made again with the same texts would look right at the end, so only these
  // signals can tell the difference.
  int rowChanges = 0;
  QObject::connect(items, &QAbstractItemModel::modelReset, [&rowChanges] { ++rowChanges; });
  QObject::connect(items, &QAbstractItemModel::layoutChanged, [&rowChanges] { ++rowChanges; });
  QObject::connect(items, &QAbstractItemModel::rowsInserted, [&rowChanges] { ++rowChanges; });
  QObject::connect(items, &QAbstractItemModel::rowsRemoved, [&rowChanges] { ++rowChanges; });
  // Both directions are checked with one count: neither disabling nor enabling may touch the rows,
  // and the selection set before must still be there afterwards.
  dialog.List(kExtended).SetEnabled(false);
  EXPECT_FALSE(Widget(kExtended)->isEnabled());
  dialog.List(kExtended).SetEnabled(true);
  EXPECT_TRUE(Widget(kExtended)->isEnabled());
  EXPECT_EQ(rowChanges, 0) << "the rows are not made again";
  EXPECT_EQ(WidgetRows(kExtended), (std::vector<int>{3, 7}));
  EXPECT_EQ(Widget(kExtended)->Count(), 1000);
}

// Each change of the items reaches the view as the one row signal Qt expects (checked by
// Qt's own model tester as well), the rows show the texts as they are now (also those shown
// before), and the selection stays on the items it was on.
TEST_F(ListWindowTest, EachItemChangeReachesTheRowsWithItsSignal) {
  ListBoxView* view = Widget(kExtended);
  QAbstractItemModel* items = view->model();
  // The tester watches the model from here to the end of the test and ends the whole run at the
  // first signal that does not fit the model's rows, for example an insertion announced with the
  // wrong range.
  QAbstractItemModelTester tester(items, QAbstractItemModelTester::FailureReportingMode::Fatal);
  std::vector<std::string> heard;
  // Makes a handler that writes a row signal down as text, so that the order, kind and range of
  // the signals can be compared in one go: an insertion at row 2 becomes "inserted 2-2".
  auto rows = [&heard](const char* what) {
    return [&heard, what](const QModelIndex&, int first, int last) {
      heard.push_back(what + std::to_string(first) + "-" + std::to_string(last));
    };
  };
  QObject::connect(items, &QAbstractItemModel::rowsInserted, rows("inserted "));
  QObject::connect(items, &QAbstractItemModel::rowsRemoved, rows("removed "));
  QObject::connect(items, &QAbstractItemModel::dataChanged,
                   [&heard](const QModelIndex& top, const QModelIndex& bottom) {
                     heard.push_back("changed " + std::to_string(top.row()) + "-" + std::to_string(bottom.row()));
                   });
  QObject::connect(items, &QAbstractItemModel::modelReset, [&heard] { heard.push_back("reset"); });
  ui::ListBox& list = dialog.List(kExtended);
  // Set before the changes, so that the rows above, between and below the changed ones show
  // whether the selection follows its items. It adds nothing to the signals heard.
  ASSERT_TRUE(list.SetSelection({3, 5}));
  // Each of the first six texts is read once before anything changes. A text kept from this
  // reading would show up as stale in the checks below.
  for (int row = 0; row < 6; ++row) ASSERT_EQ(view->ItemText(row), QString("ITEM%1").arg(row));

  list.SetText(5, "CHANGED");
  EXPECT_EQ(view->ItemText(5), "CHANGED");
  EXPECT_EQ(view->SelectedRows(), (std::vector<int>{3, 5}));
  // The new row pushes everything from row 2 down by one: ITEM2 is now row 3, and the selected
  // ITEM3 and CHANGED move from 3 and 5 to 4 and 6.
  list.Insert(2, "NEW");
  EXPECT_EQ(view->ItemText(2), "NEW");
  EXPECT_EQ(view->ItemText(3), "ITEM2");
  EXPECT_EQ(view->ItemText(6), "CHANGED");
  EXPECT_EQ(view->Count(), 1001);
  EXPECT_EQ(view->SelectedRows(), (std::vector<int>{4, 6}));
  // Removing the first row moves the selected items back up to 3 and 5. They are still ITEM3 and
  // CHANGED, although NEW now stands above them.
  list.Remove(0);
  EXPECT_EQ(view->ItemText(0), "ITEM1");
  EXPECT_EQ(view->ItemText(1), "NEW");
  EXPECT_EQ(view->SelectedRows(), (std::vector<int>{3, 5}));
  // One signal for each change and in the order of the changes. A reset in this list would mean
  // that the rows had been rebuilt, and the view would lose its place.
  EXPECT_EQ(heard, (std::vector<std::string>{"changed 5-5", "inserted 2-2", "removed 0-0"}));

  heard.clear();
  // Replacing all items is a reset, not a row change, and the selection goes with the old items.
  list.SetItems({"A", "B"});
  ASSERT_EQ(view->Count(), 2);
  EXPECT_EQ(view->ItemText(1), "B");
  EXPECT_TRUE(view->SelectedRows().empty());
  list.Clear();
  EXPECT_EQ(view->Count(), 0);
  EXPECT_EQ(view->ItemText(0), "") << "no row, no text";
  list.Add("LAST");
  // In an extended list, making an item current from the program selects it as well.
  list.SetCurrent(0);
  EXPECT_EQ(view->SelectedRows(), std::vector<int>{0});
  EXPECT_EQ(view->CurrentRow(), 0);
  // SetItems and Clear are a reset each, and the item added to the empty list becomes row 0.
  // SetCurrent changes no row and so leaves no entry.
  EXPECT_EQ(heard, (std::vector<std::string>{"reset", "reset", "inserted 0-0"}));
  EXPECT_EQ(dialog.commands[kExtended], 0) << "the program's own changes are no commands";
}

// Lists of every kind whose items begin with blanks, as the BBS window's numbered posts do,
// and a list of each kind with one item only.
enum : int { kSingle = 20, kExtendedKeys, kMultipleKeys, kSingleOne, kExtendedOne, kMultipleOne };

// The upper three lists get five items, the lower three one. An entry without a style is a
// single-selection list, so each row of the layout holds one list of each kind.
const ui::Layout kKeysLayout{903,
                             "KEYS",
                             300,
                             120,
                             {
                                 {Kind::ListBox, kSingle, "", {4, 4, 90, 50}},
                                 {Kind::ListBox, kExtendedKeys, "", {100, 4, 90, 50}, ui::kExtendedSel},
                                 {Kind::ListBox, kMultipleKeys, "", {200, 4, 90, 50}, ui::kMultipleSel},
                                 {Kind::ListBox, kSingleOne, "", {4, 60, 90, 50}},
                                 {Kind::ListBox, kExtendedOne, "", {100, 60, 90, 50}, ui::kExtendedSel},
                                 {Kind::ListBox, kMultipleOne, "", {200, 60, 90, 50}, ui::kMultipleSel},
                             }};

class KeysDialog : public ui::Dialog {
 public:
  explicit KeysDialog(ui::Services& services) : Dialog(services, kKeysLayout) {
    // DATE is the one text that does not begin with a blank. A Space taken as a search character
    // would therefore jump among the other four rows, while typing D can only find row 3.
    for (int id : {kSingle, kExtendedKeys, kMultipleKeys})
      for (const char* text : {" 1 :APPLE", " 2 :BANANA", " 3 :CHERRY", "DATE", " 4 :EGG"}) List(id).Add(text);
    for (int id : {kSingleOne, kExtendedOne, kMultipleOne}) List(id).Add(" 1 :ONLY");
  }
};

// A list that scrolls sideways shows each text whole whatever changes its items: its rows
// share one size, as wide as the widest text, measured again after each change. In a long
// list only the texts with the most bytes are measured.
TEST(SidewaysListTest, EveryRowIsAsWideAsTheWidestText) {
  static const ui::Layout layout{
      903, "SIDEWAYS", 120, 80, {{Kind::ListBox, kExtended, "", {4, 4, 100, 60}, ui::kHScroll}}};
  // The short and the long list run through the same steps, so that both ways of finding the
  // widest text give the same result.
  for (int count : {20, 5000}) {
    SCOPED_TRACE(count);
    testing::QtServices ui;
    ui::Dialog dialog(ui, layout);
    ui::ListBox& list = dialog.List(kExtended);
    for (int i = 0; i < count; ++i) list.Add("ITEM" + std::to_string(i));
    // The widest text sits in the middle, at row 10 or 2500, so it is neither the first nor the
    // last item measured.
    list.SetText(count / 2, std::string(60, 'W'));
    DialogWindow window(dialog, nullptr);
    ASSERT_TRUE(window.Start());
    window.show();
    QApplication::processEvents();
    auto* view = qobject_cast<ListBoxView*>(window.WidgetOf(kExtended));
    ASSERT_TRUE(view);
    // Lets pending events run first, because an item view may put off its layout after a change;
    // the rectangle read without that could still have the old width.
    auto widthOf = [view](int row) {
      QApplication::processEvents();
      return view->visualRect(view->model()->index(row, 0)).width();
    };
    auto advance = [view](const std::string& text) {
      return view->fontMetrics().horizontalAdvance(QString::fromStdString(text));
    };
    // Row 0 holds only "ITEM0", so a width of sixty W shows that it took its size from the widest
    // row. The scroll bar must then have a range as well, or the rest of the text could not be
    // reached.
    EXPECT_GE(widthOf(0), advance(std::string(60, 'W')));
    EXPECT_GT(view->horizontalScrollBar()->maximum(), 0);

    list.Insert(count - 1, std::string(90, 'W'));
    EXPECT_GE(widthOf(count - 1), advance(std::string(90, 'W'))) << "an item inserted";
    // Row 3 becomes the widest with 120 W and is then removed. The width has to fall below 120 W
    // but not below 90 W, the text inserted before, so the next widest must be found again.
    list.SetText(3, std::string(120, 'W'));
    EXPECT_GE(widthOf(3), advance(std::string(120, 'W'))) << "a text changed";
    list.Remove(3);
    EXPECT_LT(widthOf(0), advance(std::string(120, 'W'))) << "the widest removed";
    EXPECT_GE(widthOf(0), advance(std::string(90, 'W')));
  }
}

class ListKeysTest : public ::testing::Test {
 protected:
  testing::QtServices ui;
  KeysDialog dialog{ui};
  DialogWindow window{dialog, nullptr};

  void SetUp() override {
    ASSERT_TRUE(window.Start());
    window.show();
    // Waits until the window is active, since a widget has the keyboard focus only in the active
    // window and Focus checks for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  // The list given the focus from the keyboard, as Tab or its label's accelerator does.
  ListBoxView* Focus(int id) {
    auto* list = qobject_cast<ListBoxView*>(window.WidgetOf(id));
    list->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(list->hasFocus());
    return list;
  }
  // Sends the key straight to the list's widget, so it arrives there even when another list has
  // the focus, as at the end of the test of the first arrow.
  void Key(int id, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(window.WidgetOf(id), key, modifiers);
  }
  std::vector<int> Selected(int id) { return dialog.List(id).SelectedIndices(); }
  // The model's selection, which the window's commands read, and the rows shown selected.
  void ExpectSelected(int id, const std::vector<int>& rows, const std::string& after) {
    EXPECT_EQ(Selected(id), rows) << after;
    EXPECT_EQ(qobject_cast<ListBoxView*>(window.WidgetOf(id))->SelectedRows(), rows) << after;
  }
};

TEST_F(ListKeysTest, SpaceSelectsTheFocusedItemAndNeverSearches) {
  Focus(kSingle);
  // The caret stands on the first item although nothing is selected yet, so Space has something to
  // select.
  Key(kSingle, Qt::Key_Space);
  ExpectSelected(kSingle, {0}, "Space on the caret's first item");
  EXPECT_EQ(dialog.List(kSingle).Current(), 0);
  Key(kSingle, Qt::Key_Space);
  ExpectSelected(kSingle, {0}, "Space again: a single selection stays");
  Key(kSingle, Qt::Key_Down);
  Key(kSingle, Qt::Key_Space);
  ExpectSelected(kSingle, {1}, "Down, then Space");

  for (int id : {kExtendedKeys, kMultipleKeys}) {
    SCOPED_TRACE(id);
    Focus(id);
    Key(id, Qt::Key_Space);
    ExpectSelected(id, {0}, "Space on the caret's first item");
    // Control+Down moves the caret without selecting. Twice from row 0 puts it on row 2, where
    // Space then adds 2 to the selection and a second Space takes it away.
    Key(id, Qt::Key_Down, Qt::ControlModifier);
    Key(id, Qt::Key_Down, Qt::ControlModifier);
    Key(id, Qt::Key_Space);
    ExpectSelected(id, {0, 2}, "the caret moved alone, Space adds its item");
    Key(id, Qt::Key_Space);
    ExpectSelected(id, {0}, "Space again takes it away");
    EXPECT_EQ(qobject_cast<ListBoxView*>(window.WidgetOf(id))->CurrentRow(), 2) << "the caret stays";
  }
}

TEST_F(ListKeysTest, TheArrowsHomeAndEndMoveTheSelectionOfASingleList) {
  Focus(kSingle);
  ASSERT_TRUE(Selected(kSingle).empty());
  // Home does not move the caret here, as it is on row 0 already. The item must be selected all
  // the same, so the selection cannot depend on a change of the current row alone.
  Key(kSingle, Qt::Key_Home);
  ExpectSelected(kSingle, {0}, "Home on the caret's own item");
  Key(kSingle, Qt::Key_Down);
  ExpectSelected(kSingle, {1}, "Down");
  Key(kSingle, Qt::Key_End);
  ExpectSelected(kSingle, {4}, "End");
  Key(kSingle, Qt::Key_End);
  ExpectSelected(kSingle, {4}, "End again");
  Key(kSingle, Qt::Key_Up);
  ExpectSelected(kSingle, {3}, "Up");
  EXPECT_EQ(dialog.List(kSingle).Current(), 3);
}

TEST_F(ListKeysTest, TheFirstArrowSelectsTheItemItLandsOnInEveryKindOfList) {
  for (int id : {kSingleOne, kExtendedOne, kMultipleOne}) {
    SCOPED_TRACE(id);
    Focus(id);
    // With one item Down has nowhere to go, yet the item it stays on must become selected.
    Key(id, Qt::Key_Down);
    ExpectSelected(id, {0}, "Down in a list of one");
  }
  for (int id : {kSingleOne, kExtendedOne, kMultipleOne}) {
    SCOPED_TRACE(id);
    dialog.List(id).SetCurrent(-1);  // nothing selected, the caret still on the item
    Focus(id);
    Key(id, Qt::Key_Home);
    ExpectSelected(id, {0}, "Home in a list of one");
  }
  for (int id : {kExtendedKeys, kMultipleKeys}) {
    SCOPED_TRACE(id);
    Focus(id);
    // With five items the first Down does move, so it selects row 1 and not the caret's old row 0.
    Key(id, Qt::Key_Down);
    ExpectSelected(id, {1}, "the first Down in a list with nothing selected");
  }
  // Further arrows keep their meaning: an extended list moves its selection, a multiple one
  // its caret only.
  Key(kExtendedKeys, Qt::Key_Down);
  ExpectSelected(kExtendedKeys, {2}, "Down again in the extended list");
  Key(kMultipleKeys, Qt::Key_Down);
  ExpectSelected(kMultipleKeys, {1}, "Down again in the multiple list");
}

// Records the keys that reach the window, and keeps them from it.
class KeysReachingTheWindow : public QObject {
 public:
  std::vector<int> keys;

 protected:
  // Only key presses are held back; other events pass. Returning true stops the press before the
  // window acts on it, so Escape, for one, cannot end the window in the middle of the test.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    keys.push_back(static_cast<QKeyEvent*>(event)->key());
    return true;
  }
};

TEST_F(ListKeysTest, TypingAPrintableCharacterFindsAnItemAndOtherKeysAreTheWindows) {
  Focus(kSingle);
  QTest::keyClicks(window.WidgetOf(kSingle), "D");
  ExpectSelected(kSingle, {3}, "typing D");
  QTest::qWait(QApplication::keyboardInputInterval() + 50);  // a new search, not "D "
  Key(kSingle, Qt::Key_Space);
  ExpectSelected(kSingle, {3}, "Space after a search");

  KeysReachingTheWindow reaching;
  // A key sent to the list comes by here only if the list leaves it unhandled and Qt passes it on
  // to the parent. Equal lists thus mean that each of the four keys came through once and in
  // order.
  window.installEventFilter(&reaching);
  const std::vector<int> windowKeys = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Backspace, Qt::Key_Escape};
  for (int key : windowKeys) Key(kSingle, static_cast<Qt::Key>(key));
  window.removeEventFilter(&reaching);
  EXPECT_EQ(reaching.keys, windowKeys);
  ExpectSelected(kSingle, {3}, "after the window's keys");
}

}  // namespace
}  // namespace tesselin::qt

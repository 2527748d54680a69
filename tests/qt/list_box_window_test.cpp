// List boxes in the Qt window (offscreen): a selection set by the program arrives as one
// selection change, the user's extended and multiple selections reach the model, each change
// of the items reaches the rows with its own signal, and disabling a list keeps its items.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QItemSelectionModel>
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
  ListsDialog(ui::Services& services, int count) : Dialog(services, kLayout) {
    for (int id : {kExtended, kMultiple}) {
      for (int i = 0; i < count; ++i) List(id).Add("ITEM" + std::to_string(i));
      On(id, ui::Notification::SelectionChanged, [this, id] { ++commands[id]; });
    }
  }
  std::map<int, int> commands;
};

// A shown window of the dialog.
class ListWindowTest : public ::testing::Test {
 protected:
  testing::QtServices ui;
  ListsDialog dialog{ui, 1000};
  DialogWindow window{dialog, nullptr};

  void SetUp() override {
    ASSERT_TRUE(window.Start());
    window.show();
    QApplication::processEvents();
  }
  ListBoxView* Widget(int id) { return qobject_cast<ListBoxView*>(window.WidgetOf(id)); }
  std::vector<int> WidgetRows(int id) { return Widget(id)->SelectedRows(); }
  void ClickItem(int id, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    ListBoxView* list = Widget(id);
    const QModelIndex item = list->model()->index(row, 0);
    list->scrollTo(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualRect(item).center());
    QApplication::processEvents();
  }
};

TEST_F(ListWindowTest, AProgramSelectionIsOneSelectionChange) {
  int changes = 0;
  QObject::connect(Widget(kExtended)->selectionModel(), &QItemSelectionModel::selectionChanged,
                   [&changes] { ++changes; });
  std::vector<int> indices;
  for (int i = 0; i < 1000; ++i)
    if (i % 3 != 0 || i < 100) indices.push_back(i);
  ASSERT_TRUE(dialog.List(kExtended).SetSelection(indices));
  EXPECT_EQ(changes, 1);
  // Another selection: the old one cleared, then the new one in one step.
  indices.erase(indices.begin(), indices.begin() + 50);
  ASSERT_TRUE(dialog.List(kExtended).SetSelection(indices));
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(WidgetRows(kExtended), indices);
  EXPECT_EQ(Widget(kExtended)->CurrentRow(), indices.back());
  EXPECT_EQ(dialog.commands[kExtended], 0) << "the program's own change is no command";

  ASSERT_TRUE(dialog.List(kExtended).SetSelection({}));
  EXPECT_EQ(changes, 4);
  EXPECT_TRUE(WidgetRows(kExtended).empty());
}

TEST_F(ListWindowTest, TheUsersExtendedSelectionReachesTheModel) {
  ClickItem(kExtended, 4);
  ClickItem(kExtended, 6, Qt::ShiftModifier);
  EXPECT_EQ(dialog.List(kExtended).SelectedIndices(), (std::vector<int>{4, 5, 6}));
  ClickItem(kExtended, 1, Qt::ControlModifier);
  EXPECT_EQ(dialog.List(kExtended).SelectedIndices(), (std::vector<int>{1, 4, 5, 6}));
  EXPECT_EQ(WidgetRows(kExtended), (std::vector<int>{1, 4, 5, 6}));
  EXPECT_EQ(dialog.List(kExtended).Current(), 1) << "the caret is where the user clicked";
  EXPECT_EQ(Widget(kExtended)->CurrentRow(), 1);
  // Shift extends from the item clicked last.
  ClickItem(kExtended, 3, Qt::ShiftModifier);
  EXPECT_EQ(dialog.List(kExtended).SelectedIndices(), (std::vector<int>{1, 2, 3}));
  EXPECT_GE(dialog.commands[kExtended], 4);
  ClickItem(kExtended, 8);
  EXPECT_EQ(dialog.List(kExtended).SelectedIndices(), (std::vector<int>{8}));
}

TEST_F(ListWindowTest, EachClickTogglesAnItemOfAMultipleList) {
  ClickItem(kMultiple, 0);
  ClickItem(kMultiple, 2);
  ClickItem(kMultiple, 5);
  ClickItem(kMultiple, 0);
  EXPECT_EQ(dialog.List(kMultiple).SelectedIndices(), (std::vector<int>{2, 5}));
  EXPECT_EQ(dialog.commands[kMultiple], 4);
}

TEST_F(ListWindowTest, DisablingAListKeepsItsItemsAndSelection) {
  ASSERT_TRUE(dialog.List(kExtended).SetSelection({3, 7}));
  QAbstractItemModel* items = Widget(kExtended)->model();
  int rowChanges = 0;
  QObject::connect(items, &QAbstractItemModel::modelReset, [&rowChanges] { ++rowChanges; });
  QObject::connect(items, &QAbstractItemModel::layoutChanged, [&rowChanges] { ++rowChanges; });
  QObject::connect(items, &QAbstractItemModel::rowsInserted, [&rowChanges] { ++rowChanges; });
  QObject::connect(items, &QAbstractItemModel::rowsRemoved, [&rowChanges] { ++rowChanges; });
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
  QAbstractItemModelTester tester(items, QAbstractItemModelTester::FailureReportingMode::Fatal);
  std::vector<std::string> heard;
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
  ASSERT_TRUE(list.SetSelection({3, 5}));
  for (int row = 0; row < 6; ++row) ASSERT_EQ(view->ItemText(row), QString("ITEM%1").arg(row));

  list.SetText(5, "CHANGED");
  EXPECT_EQ(view->ItemText(5), "CHANGED");
  EXPECT_EQ(view->SelectedRows(), (std::vector<int>{3, 5}));
  list.Insert(2, "NEW");
  EXPECT_EQ(view->ItemText(2), "NEW");
  EXPECT_EQ(view->ItemText(3), "ITEM2");
  EXPECT_EQ(view->ItemText(6), "CHANGED");
  EXPECT_EQ(view->Count(), 1001);
  EXPECT_EQ(view->SelectedRows(), (std::vector<int>{4, 6}));
  list.Remove(0);
  EXPECT_EQ(view->ItemText(0), "ITEM1");
  EXPECT_EQ(view->ItemText(1), "NEW");
  EXPECT_EQ(view->SelectedRows(), (std::vector<int>{3, 5}));
  EXPECT_EQ(heard, (std::vector<std::string>{"changed 5-5", "inserted 2-2", "removed 0-0"}));

  heard.clear();
  list.SetItems({"A", "B"});
  ASSERT_EQ(view->Count(), 2);
  EXPECT_EQ(view->ItemText(1), "B");
  EXPECT_TRUE(view->SelectedRows().empty());
  list.Clear();
  EXPECT_EQ(view->Count(), 0);
  EXPECT_EQ(view->ItemText(0), "") << "no row, no text";
  list.Add("LAST");
  list.SetCurrent(0);
  EXPECT_EQ(view->SelectedRows(), std::vector<int>{0});
  EXPECT_EQ(view->CurrentRow(), 0);
  EXPECT_EQ(heard, (std::vector<std::string>{"reset", "reset", "inserted 0-0"}));
  EXPECT_EQ(dialog.commands[kExtended], 0) << "the program's own changes are no commands";
}

}  // namespace
}  // namespace tesselin::qt

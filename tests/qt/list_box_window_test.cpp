// List boxes in the Qt window (offscreen): a selection set by the program arrives as one
// selection change, the user's extended and multiple selections reach the model, and
// disabling a list keeps its items.
#include <gtest/gtest.h>

#include <QApplication>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QTest>
#include <vector>

#include "qt/dialog_window.h"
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
  QListWidget* Widget(int id) { return qobject_cast<QListWidget*>(window.WidgetOf(id)); }
  std::vector<int> WidgetRows(int id) {
    std::vector<int> rows;
    for (const QModelIndex& index : Widget(id)->selectionModel()->selectedRows()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  void ClickItem(int id, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QListWidget* list = Widget(id);
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualItemRect(list->item(row)).center());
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
  EXPECT_EQ(Widget(kExtended)->currentRow(), indices.back());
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
  EXPECT_EQ(Widget(kExtended)->currentRow(), 1);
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
  QListWidgetItem* first = Widget(kExtended)->item(0);
  dialog.List(kExtended).SetEnabled(false);
  EXPECT_FALSE(Widget(kExtended)->isEnabled());
  EXPECT_EQ(Widget(kExtended)->item(0), first) << "the items are not made again";
  dialog.List(kExtended).SetEnabled(true);
  EXPECT_TRUE(Widget(kExtended)->isEnabled());
  EXPECT_EQ(Widget(kExtended)->item(0), first);
  EXPECT_EQ(WidgetRows(kExtended), (std::vector<int>{3, 7}));
  EXPECT_EQ(Widget(kExtended)->count(), 1000);
}

}  // namespace
}  // namespace tesselin::qt

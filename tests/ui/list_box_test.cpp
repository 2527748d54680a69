// List boxes of many items and the data exchange of check boxes, radio groups and list
// indices, played through ScriptedUi.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "support/scripted_ui.h"
#include "ui/dialog.h"

namespace tesselin::ui {
namespace {

using testing::ScriptedServices;

enum : int {
  kSingle = 10,
  kExtended = 11,
  kMultiple = 12,
  kFlag = 20,
  kFirstRadio = 30,
  kMiddleRadio = 31,
  kLastRadio = 32,
  kOther = 40
};

// The lists differ in how many items may be selected: one, or several for the two with a flag. The
// label after radio button C ends the run, so D is not part of the group of three.
const Layout kLayout{
    901,
    "LISTS",
    200,
    120,
    {
        {Kind::ListBox, kSingle, "", {4, 4, 60, 60}},
        {Kind::ListBox, kExtended, "", {68, 4, 60, 60}, kExtendedSel},
        {Kind::ListBox, kMultiple, "", {132, 4, 60, 60}, kMultipleSel},
        {Kind::CheckBox, kFlag, "&Flag", {4, 68, 40, 10}},
        {Kind::RadioButton, kFirstRadio, "A", {4, 80, 20, 10}},
        {Kind::RadioButton, kMiddleRadio, "B", {28, 80, 20, 10}},
        {Kind::RadioButton, kLastRadio, "C", {52, 80, 20, 10}},
        {Kind::Label, kNoId, "-", {76, 80, 10, 10}},
        {Kind::RadioButton, kOther, "D", {90, 80, 20, 10}},
        {Kind::DefaultButton, kIdOk, "OK", {4, 100, 40, 12}},
        {Kind::Button, kIdCancel, "Cancel", {50, 100, 40, 12}},
    },
};

// Counts what the backend is told, as the Qt window would see it.
class CountingView : public DialogView {
 public:
  // Changes are tallied by control id and kind. Tests clear the map after their setup, so that the
  // counts hold the step under test alone.
  void ControlChanged(Control& control, Change change, int) override { ++changes[{control.Id(), change}]; }
  void CaptionChanged() override {}
  void FocusRequested(Control&) override {}
  void Ended() override {}
  // Asking for a pair that was not seen inserts a zero, which leaves Total unchanged; that
  // insertion is why this method cannot be const.
  int Count(int id, Change change) { return changes[{id, change}]; }
  // Compared with one Count, it shows that no other control and no other kind of change was
  // notified.
  int Total() const {
    int total = 0;
    for (const auto& [key, n] : changes) total += n;
    return total;
  }
  std::map<std::pair<int, Change>, int> changes;
};

class ListsDialog : public Dialog {
 public:
  explicit ListsDialog(Services& services) : Dialog(services, kLayout) {
    for (int id : {kSingle, kExtended, kMultiple}) {
      // Valid indices are 0 to 5, so 6 is the first that names no item.
      for (int i = 0; i < 6; ++i) List(id).Add("ITEM" + std::to_string(i));
      // The id is captured by value because the loop variable is gone when the handler runs.
      On(id, Notification::SelectionChanged, [this, id] { ++selectionCommands[id]; });
    }
  }
  bool flag = true;
  int choice = 2;
  int current = 4;
  std::map<int, int> selectionCommands;

 protected:
  // Radio takes the id of the group's first button and exchanges a zero-based position in the
  // group, so the initial choice of 2 checks kLastRadio.
  void Exchange(DataExchange& dx) override {
    dx.Check(kFlag, flag);
    dx.Radio(kFirstRadio, choice);
    dx.ListIndex(kSingle, current);
  }
};

std::vector<int> Selected(const ListBox& list) { return list.SelectedIndices(); }

TEST(ListBoxTest, SetSelectionIsOneChangeWithOneNotification) {
  ScriptedServices ui;
  ListsDialog dialog(ui);
  CountingView view;
  dialog.AttachView(&view);
  ListBox& list = dialog.List(kExtended);
  // Item 0 is selected beforehand to show that SetSelection replaces the old selection and does
  // not add to it.
  list.SetSelected(0, true);

  view.changes.clear();
  // Order and duplicates do not matter for the selected items, but the last index given, 3, gets
  // the caret.
  EXPECT_TRUE(list.SetSelection({5, 1, 3, 3}));
  EXPECT_EQ(Selected(list), (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(list.Current(), 3) << "the caret is on the last item given";
  EXPECT_EQ(view.Count(kExtended, Change::Selection), 1);
  EXPECT_EQ(view.Total(), 1);

  // An index that names no item changes nothing.
  view.changes.clear();
  // Index 2 is valid, but the 6 beside it refuses the whole call: a selection takes effect
  // completely or not at all.
  EXPECT_FALSE(list.SetSelection({2, 6}));
  EXPECT_FALSE(list.SetSelection({-1}));
  EXPECT_EQ(Selected(list), (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(view.Total(), 0);

  EXPECT_TRUE(list.SetSelection({}));
  EXPECT_TRUE(Selected(list).empty());
  EXPECT_EQ(list.Current(), -1);
  // The view is declared after the dialog and so destroyed first; detaching it keeps the dialog
  // from holding a pointer to a destroyed view.
  dialog.AttachView(nullptr);
}

// The keyboard moves the caret of an extended list alone and deselects the caret's item: the
// caret stays there, and the next selection of the program starts from it as the user left it.
TEST(ListBoxTest, TheCaretMayStayOnAnItemThatIsNotSelected) {
  ScriptedServices ui;
  ListsDialog dialog(ui);
  CountingView view;
  dialog.AttachView(&view);
  ListBox& list = dialog.List(kExtended);
  // The second argument places the caret, which need not be on a selected item; without it the
  // caret goes to the last index given.
  EXPECT_TRUE(list.SetSelection({0, 4}, 2));
  EXPECT_EQ(Selected(list), (std::vector<int>{0, 4}));
  EXPECT_EQ(list.Current(), 2);
  EXPECT_EQ(view.Count(kExtended, Change::Selection), 1);
  EXPECT_TRUE(dialog.SelectItems(kExtended, {4}, 0));
  EXPECT_EQ(Selected(list), std::vector<int>{4});
  EXPECT_EQ(list.Current(), 0);
  // A caret that names no item changes nothing.
  EXPECT_FALSE(list.SetSelection({1}, list.Count()));
  EXPECT_FALSE(dialog.SelectItems(kExtended, {1}, -2));
  EXPECT_EQ(Selected(list), std::vector<int>{4});
  EXPECT_EQ(list.Current(), 0);
  // Selecting one item as the program does clears the others, the caret's unselected one too.
  list.SetCurrent(3);
  // The caret was on 0 and the selected item was 4, so clearing just the caret's item would have
  // left 4 selected beside 3.
  EXPECT_EQ(Selected(list), std::vector<int>{3});
  dialog.AttachView(nullptr);
}

TEST(ListBoxTest, SetSelectionOnAnEmptyList) {
  ScriptedServices ui;
  ListsDialog dialog(ui);
  ListBox& list = dialog.List(kExtended);
  list.Clear();
  // No index can be wrong in an empty selection, so it is accepted even without items.
  EXPECT_TRUE(list.SetSelection({}));
  EXPECT_FALSE(list.SetSelection({0}));
  EXPECT_EQ(list.Current(), -1);
}

TEST(ListBoxTest, SetItemsReplacesEveryItemWithOneNotification) {
  ScriptedServices ui;
  ListsDialog dialog(ui);
  CountingView view;
  dialog.AttachView(&view);
  ListBox& list = dialog.List(kExtended);
  list.SetSelection({1, 2});
  // Data 7 on the old item 0 must not carry over to the new item 0, which starts at 0.
  list.SetData(0, 7);

  view.changes.clear();
  list.SetItems({"b", "A", "c"});
  EXPECT_EQ(view.Count(kExtended, Change::Reset), 1);
  EXPECT_EQ(view.Total(), 1);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Text(0), "b") << "in the order given";
  EXPECT_EQ(list.Text(2), "c");
  EXPECT_EQ(list.Data(0), 0);
  EXPECT_TRUE(Selected(list).empty());
  EXPECT_EQ(list.SelectedCount(), 0);
  EXPECT_EQ(list.Current(), -1);
  // The selected count starts again from zero: had the two old items stayed in it, the result
  // would be 4.
  list.SetSelection({0, 2});
  EXPECT_EQ(list.SelectedCount(), 2);

  list.SetItems({});
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Current(), -1);
  dialog.AttachView(nullptr);
}

TEST(ListBoxTest, DisablingAListOnlyChangesItsEnabledState) {
  ScriptedServices ui;
  ListsDialog dialog(ui);
  CountingView view;
  dialog.AttachView(&view);
  ListBox& list = dialog.List(kExtended);
  list.SetSelection({2, 4});
  view.changes.clear();
  // Two switches give two Enabled changes, and the selection survives both.
  list.SetEnabled(false);
  list.SetEnabled(true);
  EXPECT_EQ(view.Count(kExtended, Change::Enabled), 2);
  EXPECT_EQ(view.Total(), 2) << "no item is removed or added again";
  EXPECT_EQ(list.Count(), 6);
  EXPECT_EQ(Selected(list), (std::vector<int>{2, 4}));
  dialog.AttachView(nullptr);
}

TEST(ListBoxTest, TheUserSelectsSeveralItemsOfAnExtendedOrMultipleList) {
  for (int id : {kExtended, kMultiple}) {
    SCOPED_TRACE(id);
    ScriptedServices ui;
    ListsDialog dialog(ui);
    // Play hands the script the derived type, so it can read selectionCommands.
    ui.Play<ListsDialog>(dialog, [id](ListsDialog& d) {
      EXPECT_TRUE(d.SelectItems(id, {0, 2, 5}));
      EXPECT_EQ(Selected(d.List(id)), (std::vector<int>{0, 2, 5}));
      EXPECT_EQ(d.selectionCommands[id], 1) << "one command for the whole selection";
      // A click adds one item: the host reports the whole new selection.
      EXPECT_TRUE(d.SelectItems(id, {0, 2, 3, 5}));
      EXPECT_EQ(d.List(id).Current(), 5);
      EXPECT_EQ(d.selectionCommands[id], 2);
      // Every item off, then an item past the end: refused, nothing changed.
      EXPECT_TRUE(d.SelectItems(id, {}));
      EXPECT_TRUE(Selected(d.List(id)).empty());
      EXPECT_FALSE(d.SelectItems(id, {6}));
      // Deselecting everything counted as the third command; the refused index 6 added none.
      EXPECT_EQ(d.selectionCommands[id], 3);
      // A disabled list ignores the user.
      d.List(id).SetEnabled(false);
      EXPECT_FALSE(d.SelectItems(id, {1}));
      EXPECT_EQ(d.List(id).Count(), 6);
      d.PressEscape();
    });
  }
}

TEST(ListBoxTest, TheCaretItemAloneIsClearedOnlyWhenItIsTheOneSelected) {
  ScriptedServices services;
  ListsDialog dialog(services);
  ListBox& list = dialog.List(kExtended);
  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<int> selected;
  };
  // The rows share one list, and each starts from the selection the row before left, so they
  // cannot be reordered or run singly.
  const Step steps[] = {
      {"a caret item", [&] { list.SetCurrent(2); }, {2}},
      {"another", [&] { list.SetCurrent(4); }, {4}},
      {"several",
       [&] {
         list.SetSelection({0, 1, 5});
       },
       {0, 1, 5}},
      {"one after several", [&] { list.SetCurrent(3); }, {3}},
      {"an item besides the caret", [&] { list.SetSelected(0, true); }, {0, 3}},
      {"the caret's item cleared", [&] { list.SetSelected(0, false); }, {3}},
      {"selected, not the caret",
       [&] {
         // From {3} the selection goes to {1, 3}, back to {3}, then to {3, 5}, and ends as {5}.
         list.SetSelected(1, true);
         list.SetSelected(1, false);
         list.SetSelected(5, true);
         list.SetSelected(3, false);
       },
       {5}},
      {"one while another is selected", [&] { list.SetCurrent(2); }, {2}},
      {"the selected item removed", [&] { list.Remove(2); }, {}},
      {"after the removal", [&] { list.SetCurrent(1); }, {1}},
      {"none", [&] { list.SetCurrent(-1); }, {}},
      {"cleared",
       [&] {
         // Clear has to forget the two selected items too, since the new items reuse indices 0 and
         // 1.
         list.SetSelection({0, 2});
         list.Clear();
         list.Add("A");
         list.Add("B");
         list.SetCurrent(1);
       },
       {1}},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(Selected(list), step.selected) << step.what;
    // The count is checked apart from the indices, so that the two cannot drift apart unnoticed.
    EXPECT_EQ(list.SelectedCount(), static_cast<int>(step.selected.size())) << step.what;
  }
}

TEST(DataExchangeTest, CheckBoxRadioGroupAndListIndexBothWays) {
  ScriptedServices ui;
  ListsDialog dialog(ui);
  ui.Play<ListsDialog>(dialog, [](ListsDialog& d) {
    EXPECT_TRUE(d.Check(kFlag).Checked());
    EXPECT_FALSE(d.Radio(kFirstRadio).Checked());
    EXPECT_TRUE(d.Radio(kLastRadio).Checked());
    EXPECT_FALSE(d.Radio(kOther).Checked()) << "the button after the label is another group";
    EXPECT_EQ(d.List(kSingle).Current(), 4);
    d.Click(kFlag);
    d.Click(kFirstRadio);
    d.Select(kSingle, 1);
    d.Click(kIdOk);
  });
  // OK wrote the user's changes back: the flag is off, A is position 0 of its group and the list
  // index is 1.
  EXPECT_FALSE(dialog.flag);
  EXPECT_EQ(dialog.choice, 0);
  EXPECT_EQ(dialog.current, 1);
}

TEST(DataExchangeTest, NoRadioButtonAndNoListItemAreMinusOne) {
  ScriptedServices ui;
  ListsDialog dialog(ui);
  dialog.choice = -1;
  dialog.current = 9;  // names no item: none is current
  ui.Play<ListsDialog>(dialog, [](ListsDialog& d) {
    for (int id : {kFirstRadio, kMiddleRadio, kLastRadio}) EXPECT_FALSE(d.Radio(id).Checked()) << id;
    EXPECT_EQ(d.List(kSingle).Current(), -1);
    d.Click(kIdOk);
  });
  EXPECT_EQ(dialog.choice, -1);
  // The 9 is not kept: OK reads the list, which has no current item, and stores -1.
  EXPECT_EQ(dialog.current, -1);

  // An empty list gives -1 too.
  ListsDialog empty(ui);
  // The field current is still 4 here, but the cleared list has no such item.
  empty.List(kSingle).Clear();
  ui.Play<ListsDialog>(empty, [](ListsDialog& d) { d.Click(kIdOk); });
  EXPECT_EQ(empty.current, -1);
}

}  // namespace
}  // namespace tesselin::ui

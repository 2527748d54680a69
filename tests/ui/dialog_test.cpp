/*
 * Plays user input against a small dialog whose message boxes and help calls are scripted.
 * Expected messages and their answers are set on ScriptedServices first; Play then runs a script
 * of typing, clicks and key presses, and the dialog's fields are checked after it returns. Values
 * go from the fields to the controls at opening and come back through the same Exchange on OK. The
 * list box tests at the end work on the dialog's sorted list without opening the window.
 */
#include "ui/dialog.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "support/list_items.h"
#include "support/scripted_ui.h"

namespace tesselin::ui {
namespace {

using testing::ScriptedServices;
using testing::Sjis;

// The order of the controls carries meaning: the list box between radio buttons 14 and 16 ends the
// first group, and edit box 10 is the first control to get the focus.
const Layout kLayout{
    900,
    "TEST",
    120,
    90,
    {
        {Kind::Label, kNoId, "&Count", {4, 4, 30, 8}},
        {Kind::EditBox, 10, "", {40, 4, 30, 12}},
        {Kind::EditBox, 11, "", {40, 20, 60, 12}},
        {Kind::CheckBox, 12, "&Flag", {4, 36, 40, 10}},
        {Kind::RadioButton, 13, "A", {4, 50, 20, 10}},
        {Kind::RadioButton, 14, "B", {30, 50, 20, 10}},
        {Kind::ListBox, 15, "", {60, 36, 50, 30}, kSorted},
        {Kind::RadioButton, 16, "C", {4, 62, 20, 10}},
        {Kind::DefaultButton, kIdOk, "OK", {4, 74, 40, 12}},
        {Kind::Button, kIdCancel, "Cancel", {50, 74, 40, 12}},
    },
};

// A small window: a number from 1 to 99, a name of at most 8 bytes, a flag.
class SampleDialog : public Dialog {
 public:
  // Handlers are keyed by id and notification together, so 16 can be both radio button C and a
  // system menu command whose handler throws; clicking the button does not run it.
  explicit SampleDialog(Services& services) : Dialog(services, kLayout) {
    OnClicked(12, [this] { ++flagClicks; });
    On(15, Notification::DoubleClicked, [] { throw std::system_error(std::make_error_code(std::errc::io_error)); });
    On(15, Notification::SelectionChanged, [] { throw std::out_of_range("no such item"); });
    On(16, Notification::SystemCommand, [] { throw std::system_error(std::make_error_code(std::errc::io_error)); });
  }
  int count = 5;
  std::string name = "AB";
  int flag = 1;
  int flagClicks = 0;

 protected:
  // One routine serves both directions. Range and MaxBytes apply to the field exchanged just
  // before them, so each must directly follow its Integer or Text.
  void Exchange(DataExchange& dx) override {
    dx.Integer(10, count);
    dx.Range(1, 99);
    dx.Text(11, name);
    dx.MaxBytes(8);
    dx.Check(12, flag);
  }
};

TEST(DialogTest, ExchangeFillsControlsAndTakesThemBackOnOk) {
  ScriptedServices ui;
  SampleDialog dialog(ui);
  EXPECT_EQ(ui.Play(dialog,
                    [](Dialog& d) {
                      EXPECT_EQ(d.Edit(10).Text(), "5");
                      EXPECT_EQ(d.Edit(11).Text(), "AB");
                      EXPECT_FALSE(d.Edit(11).Modified());
                      EXPECT_TRUE(d.Check(12).Checked());
                      EXPECT_EQ(d.FocusedId(), 10);
                      // Blanks around the number are accepted, the click turns the flag from 1 to
                      // 0, and Return acts as the default button OK.
                      d.Type(10, " 42 ");
                      d.Click(12);
                      d.PressReturn();
                    }),
            Result::Ok);
  EXPECT_EQ(dialog.count, 42);
  EXPECT_EQ(dialog.flag, 0);
  EXPECT_EQ(dialog.flagClicks, 1);
}

TEST(DialogTest, ValidationTellsFocusesAndKeepsTheWindowOpen) {
  struct Case {
    std::string count, name, message;
    int focus;
  };
  // 0 and 100 lie just outside the range. The eleven-digit number does not fit a 32-bit int and is
  // reported as no integer, not as out of range. The limit of 8 counts bytes: the Japanese name
  // has five characters but ten bytes.
  const Case cases[] = {
      {"x", "AB", Sjis("整数を入力してください。"), 10},
      {"", "AB", Sjis("整数を入力してください。"), 10},
      {"4x", "AB", Sjis("整数を入力してください。"), 10},
      {"0", "AB", Sjis("1 から 99 迄の整数を入力してください。"), 10},
      {"100", "AB", Sjis("1 から 99 迄の整数を入力してください。"), 10},
      {"99999999999", "AB", Sjis("整数を入力してください。"), 10},
      {"7", "ABCDEFGHI", Sjis("8 文字以内で入力してください。"), 11},
      {"7", Sjis("日本語だよ"), Sjis("8 文字以内で入力してください。"), 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count + " / " + c.name);
    ScriptedServices ui;
    ui.ExpectMessage(c.message, "TESSELIN", Buttons::Ok, Answer::Ok);
    SampleDialog dialog(ui);
    ui.Play(dialog, [&](Dialog& d) {
      d.Type(10, c.count);
      d.Type(11, c.name);
      // The focus is put on OK first, so finding it on the edit box afterwards shows that the
      // failed check moved it.
      d.FocusOn(kIdOk);
      d.Click(kIdOk);
      EXPECT_FALSE(d.Ended());
      EXPECT_EQ(d.FocusedId(), c.focus);
      d.PressEscape();
    });
    // In the last two rows the count 7 is valid and is exchanged before the name fails, yet the
    // field still holds 5: the values are taken together or not at all.
    EXPECT_EQ(dialog.count, 5) << "a failed check takes nothing";
    EXPECT_EQ(dialog.name, "AB");
  }
}

TEST(DialogTest, RadioButtonsOfOneRunFormAGroup) {
  ScriptedServices ui;
  SampleDialog dialog(ui);
  ui.Play(dialog, [](Dialog& d) {
    d.Click(13);
    d.Click(16);
    EXPECT_TRUE(d.Radio(13).Checked()) << "16 is of another group";
    d.Click(14);
    EXPECT_FALSE(d.Radio(13).Checked());
    EXPECT_TRUE(d.Radio(14).Checked());
    EXPECT_TRUE(d.Radio(16).Checked());
    d.PressEscape();
  });
}

TEST(DialogTest, DisabledControlsIgnoreTheUser) {
  ScriptedServices ui;
  SampleDialog dialog(ui);
  ui.Play(dialog, [](Dialog& d) {
    d.Edit(11).SetEnabled(false);
    d.Check(12).SetEnabled(false);
    EXPECT_FALSE(d.Type(11, "X"));
    EXPECT_FALSE(d.Click(12));
    EXPECT_EQ(d.Edit(11).Text(), "AB");
    EXPECT_TRUE(d.Check(12).Checked());
    d.PressEscape();
  });
  EXPECT_EQ(dialog.flagClicks, 0);
}

TEST(DialogTest, AFailedCommandIsReportedAndTheWindowStays) {
  ScriptedServices ui;
  ui.ExpectMessage(Sjis("ｱﾌﾟﾘｹｰｼｮﾝの内部ｴﾗｰです。"), "TESSELIN", Buttons::Ok, Answer::Ok);
  ui.ExpectMessage(Sjis("ｱﾌﾟﾘｹｰｼｮﾝの内部ｴﾗｰです。"), "TESSELIN", Buttons::Ok, Answer::Ok);
  SampleDialog dialog(ui);
  ui.Play(dialog, [](Dialog& d) {
    // Index 0 needs an item to select. The two handlers throw different exception types but lead
    // to the same message, hence two equal expectations.
    d.List(15).Add("X");
    d.DoubleClick(15);  // a file-system error
    d.Select(15, 0);    // any other failure
    EXPECT_FALSE(d.Ended());
    d.PressEscape();
  });
}

TEST(DialogTest, AFailedMenuCommandHasTheMenuMessage) {
  ScriptedServices ui;
  ui.ExpectMessage(Sjis("ｺﾏﾝﾄﾞの実行に失敗しました。"), "TESSELIN", Buttons::Ok, Answer::Ok);
  SampleDialog dialog(ui);
  dialog.AddSystemMenuItem(16, "About");
  ui.Play(dialog, [](Dialog& d) {
    d.ChooseSystemMenuItem(16);
    EXPECT_FALSE(d.Ended());
    d.PressEscape();
  });
}

TEST(DialogTest, HelpAsksForTheDialogsTopicAndReportsAFailure) {
  ScriptedServices ui;
  // The topic is 0x20000 plus the layout's number 900; the false makes the scripted help call
  // fail, which brings up the message.
  ui.ExpectHelp(HelpCommand::Context, 0x20000 + 900, false);
  ui.ExpectMessage(Sjis("ﾍﾙﾌﾟの起動に失敗しました。"), "TESSELIN", Buttons::Ok, Answer::Ok);
  SampleDialog dialog(ui);
  ui.Play(dialog, [](Dialog& d) {
    d.PressHelp();
    d.PressEscape();
  });
}

TEST(DialogTest, SystemMenuItemsAndPlacementReachTheWindow) {
  ScriptedServices ui;
  SampleDialog dialog(ui);
  dialog.AddSystemMenuItem(16, "About");
  ui.Play(dialog, [&](Dialog& d) {
    d.MoveTo({10, 20});
    EXPECT_EQ(d.Position(), (Point{10, 20}));
    d.CentreOnScreen();
    EXPECT_TRUE(d.CentredOnScreen());
    d.HostMinimized(true);
    EXPECT_TRUE(d.Minimized());
    d.ChooseSystemMenuItem(17);  // nobody handles it: nothing happens
    EXPECT_FALSE(d.Ended());
    d.PressEscape();
  });
}

// The work after the map runs once, after the window's opening, and not for a window that
// has ended.
TEST(DialogTest, TheWorkOnceShownRunsOnceAfterTheOpening) {
  class Watched : public SampleDialog {
   public:
    using SampleDialog::SampleDialog;
    std::vector<std::string> steps;

   protected:
    void OnInitDialog() override {
      SampleDialog::OnInitDialog();
      steps.push_back("open");
    }
    void OnShown() override { steps.push_back("shown"); }
  };
  ScriptedServices ui;
  Watched dialog(ui);
  ui.Play(dialog, [](Dialog& d) {
    d.Shown();  // shown again, say after a restore from the task bar
    d.PressEscape();
  });
  EXPECT_EQ(dialog.steps, (std::vector<std::string>{"open", "shown"}));

  Watched ended(ui);
  // Opened by hand, not by Play, so that Escape can end the window before Shown is first called;
  // the work is then skipped.
  ended.Open();
  ended.PressEscape();
  ended.Shown();
  EXPECT_EQ(ended.steps, std::vector<std::string>{"open"});
}

TEST(ListBoxTest, SortedInsertionIgnoresCaseAndKeepsEqualItemsInOrder) {
  ScriptedServices ui;
  SampleDialog dialog(ui);
  ListBox& list = dialog.List(15);
  // An equal item goes after those already there: "ALPHA", added last, lands at index 2, behind
  // "Alpha" and "alpha" and before "beta".
  for (const char* s : {"beta", "Alpha", "BETA", "alpha", "Gamma", "ALPHA"}) list.Add(s);
  EXPECT_EQ(testing::ListItems(list), (std::vector<std::string>{"Alpha", "alpha", "ALPHA", "beta", "BETA", "Gamma"}));
}

TEST(ListBoxTest, SelectionFollowsInsertionsAndRemovals) {
  ScriptedServices ui;
  SampleDialog dialog(ui);
  ListBox& list = dialog.List(15);
  list.Insert(-1, "b", 2);
  list.Insert(-1, "c", 3);
  list.SetCurrent(1);
  // The selection belongs to the item, not the index: "c" is pushed from 1 to 2 here and falls
  // back to 1 when "a" is removed. Removing "c" itself leaves no current item.
  list.Insert(0, "a", 1);
  EXPECT_EQ(list.Current(), 2);
  EXPECT_EQ(list.Data(list.Current()), 3);
  list.Remove(0);
  EXPECT_EQ(list.Current(), 1);
  list.Remove(1);
  EXPECT_EQ(list.Current(), -1);
  EXPECT_FALSE(list.Remove(5));
}

}  // namespace
}  // namespace tesselin::ui

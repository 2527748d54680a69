// The main window with the program's own name editor and about window, played by the user.
#include "app/program_windows.h"

#include <gtest/gtest.h>

#include "app/about_dialog.h"
#include "forum/name_edit_dialog.h"
#include "shell_fixture.h"

namespace tesselin {
namespace {
using testing::Sjis;

class ProgramWindowsTest : public testing::ShellTest {
 protected:
  PatrolScript script;

  void SetUp() override {
    windows = ProgramWindows();
    ASSERT_TRUE(LoadScript(script, ui, env));
  }
  ui::Result Run(std::function<void(MainDialog&)> play) {
    MainDialog dialog(ui, script, windows, env);
    return ui.Play<MainDialog>(dialog, std::move(play));
  }
};

TEST_F(ProgramWindowsTest, RenamingAnHpEntryInTheNameEditor) {
  ui.ExpectDialog(131, [](ui::Dialog& d) {
    EXPECT_EQ(d.Edit(1026).Text(), "AREA1");
    EXPECT_EQ(d.Edit(1027).Text(), "SECRET");
    EXPECT_EQ(d.Edit(1025).Text(), "Home");
    EXPECT_TRUE(d.Radio(1080).Checked());
    d.Type(1026, "OSAKA");
    d.Type(1027, "PW2");
    d.Click(ui::kIdOk);
  });
  Run([&](MainDialog& d) {
    d.Select(MainDialog::kList, 2);
    d.Click(MainDialog::kRename);
    EXPECT_EQ(script.EntryAt(2)->name, "OSAKA:PW2");
    d.Click(ui::kIdOk);
  });
}

TEST_F(ProgramWindowsTest, NewEntryThroughTheNameEditorAndItsChecks) {
  ui.ExpectDialog(131, [](ui::Dialog& d) {
    EXPECT_TRUE(d.Radio(1078).Checked()) << "a new entry starts as a forum";
    EXPECT_EQ(d.Edit(1026).Text(), "");
    d.Type(1026, "F-TEST");
    d.Type(1025, "Test");
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.Ended());
    d.Type(1026, "FTEST");
    d.Click(ui::kIdOk);
  });
  ui.ExpectMessage(Sjis("不正な文字が含まれています\n確認してください"), Sjis("名称"), ui::Buttons::Ok, ui::Answer::Ok);
  ui.ExpectDialog(131, [](ui::Dialog& d) { d.PressEscape(); });
  Run([&](MainDialog& d) {
    d.Click(MainDialog::kNew);
    d.Click(MainDialog::kNew);  // cancelled
    EXPECT_EQ(script.EntryCount(), 6u);
    EXPECT_EQ(script.EntryAt(5)->name, "FTEST");
    EXPECT_EQ(d.EntryList().Text(5), Sjis("未× Test"));
    d.Click(ui::kIdOk);
  });
}

TEST_F(ProgramWindowsTest, TheAboutWindowFromTheSystemMenu) {
  ui.ExpectDialog(100, [](ui::Dialog& d) {
    d.Type(1095, "64");
    d.Click(ui::kIdOk);
  });
  ui.ExpectDialog(100, [](ui::Dialog& d) {
    d.Type(1095, "50");
    d.PressEscape();  // the length stays, and is still written
  });
  Run([&](MainDialog& d) {
    d.ChooseSystemMenuItem(MainDialog::kAbout);
    EXPECT_EQ(script.lineLength, 64);
    WriteSettingInt(settings::kEdit, settings::kLen, 1);
    d.ChooseSystemMenuItem(MainDialog::kAbout);
    EXPECT_EQ(script.lineLength, 64);
    d.PressEscape();
  });
  EXPECT_EQ(GetSettingInt(settings::kEdit, settings::kLen, -1), 64);
}

}  // namespace
}  // namespace tesselin

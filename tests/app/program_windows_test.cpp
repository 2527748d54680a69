// The main window with the program's own name editor and about window, played by the user.
#include "app/program_windows.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "app/about_dialog.h"
#include "forum/name_edit_dialog.h"
#include "mail/personal_mail_dialog.h"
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

// A new HP entry gets its new-post file name only from the reader; the post written in its
// window must still be sent.
TEST_F(ProgramWindowsTest, ThePostOfANewHpEntryIsSentBySavingTheScript) {
  world.MakeDir("C:\\V\\PATIO");
  ui.ExpectDialog(131, [](ui::Dialog& d) {
    d.Click(1080);  // HP
    d.Type(1026, "HNEW");
    d.Type(1027, "PW7");
    d.Type(1025, "New home");
    d.Click(ui::kIdOk);
  });
  ui.ExpectDialog(146, [](ui::Dialog& d) {
    EXPECT_EQ(d.Caption(), "[ New home ] --- HNEW");
    d.Click(1068);  // new post
    d.Click(ui::kIdOk);
  });
  ui.ExpectDialog(137, [](ui::Dialog& d) {
    EXPECT_EQ(d.Caption(), "[ New home ] --- HNEW");
    d.Type(1033, "hello");
    d.Type(1031, "first post\r\n");
    d.Click(ui::kIdOk);
  });
  Run([&](MainDialog& d) {
    d.Click(MainDialog::kNew);
    d.Select(MainDialog::kList, static_cast<int>(script.EntryCount()) - 1);
    d.Click(MainDialog::kEditContent);
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(world.Read("C:\\V\\PATIO\\PW7.NEW"), testing::CrLf({"SUB:hello", "first post", "/POST"}));
  ASSERT_TRUE(script.Save());
  const std::string saved = world.Read(testing::kScriptPath);
  EXPECT_NE(saved.find("HP:HNEW:PW7\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\t@:WRI:PW7.NEW\r\n"), std::string::npos) << saved;
}

TEST(ProgramWindowsDemoTest, EditContentOpensThePersonalMailWindowOnTheDemosMailEntry) {
  testing::World world;
  std::filesystem::copy(std::filesystem::path(TESSELIN_SOURCE_DIR) / "examples" / "demo", world.Root() / "c",
                        std::filesystem::copy_options::recursive);
  const std::string mailFile = world.Read("\\V\\MAIL\\MAIL.NEW");
  testing::ScriptedServices ui;
  Environment env;
  env.tablePath = "C:\\V\\DEMO.TBL";
  env.writeSettings = false;
  PatrolScript script;
  ASSERT_TRUE(LoadScript(script, ui, env));
  ASSERT_TRUE(script.EntryAt(0)->isMail);
  ui.ExpectDialog<PersonalMailDialog>([](PersonalMailDialog& d) {
    EXPECT_EQ(d.Caption(), Sjis("個人メール"));
    EXPECT_GT(d.List(PersonalMailDialog::kDestinations).Count(), 0);
    EXPECT_EQ(d.List(PersonalMailDialog::kMails).Text(0), Sjis("星図のお礼"));
    d.PressEscape();
  });
  MainDialog dialog(ui, script, ProgramWindows(), env);
  ui.Play<MainDialog>(dialog, [&](MainDialog& d) {
    EXPECT_EQ(d.EntryList().Text(0), Sjis("未？ 個人メール"));
    d.Select(MainDialog::kList, 0);
    d.Click(MainDialog::kEditContent);
    EXPECT_EQ(d.EntryList().Text(0), Sjis("済○ 個人メール")) << "the window was opened; there is mail to send";
    EXPECT_EQ(script.EntryAt(0)->patrolMode, kPatrolDaily);
    d.PressEscape();
  });
  EXPECT_EQ(world.Read("\\V\\MAIL\\MAIL.NEW"), mailFile);
}

}  // namespace
}  // namespace tesselin

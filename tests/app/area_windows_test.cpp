// The main window opening the BBS window and the top menu, as the program joins them.
#include <gtest/gtest.h>

#include "app/header_footer_dialog.h"
#include "app/program_windows.h"
#include "app/top_menu_dialog.h"
#include "areas/bbs_dialog.h"
#include "areas/bbs_post_dialog.h"
#include "dialogs/patrol_mode_dialog.h"
#include "shell_fixture.h"

namespace tesselin {
namespace {
using testing::CrLf;
using testing::kScriptPath;
using testing::Sjis;

// Holds the one script that the dialogs of a test share, so that a test can look at what they left
// in it after they have closed.
class AreaWindowsTest : public testing::ShellTest {
 protected:
  PatrolScript script;

  // The script must load before a dialog is built on it, hence the ASSERT: a failed load stops the
  // test here.
  void SetUp() override {
    windows = ProgramWindows();
    ASSERT_TRUE(LoadScript(script, ui, env));
  }
  // Plays one session of a new main window over the shared script and gives back how the window
  // closed. The dialogs and messages that the session will open must be announced before the call,
  // since they come up while play is running.
  ui::Result Run(std::function<void(MainDialog&)> play) {
    MainDialog dialog(ui, script, windows, env);
    return ui.Play<MainDialog>(dialog, std::move(play));
  }
};

TEST_F(AreaWindowsTest, AConfirmedHeaderIsAChangeEvenWhenTheTopMenuIsCancelled) {
  ui.ExpectDialog<TopMenuDialog>([&](TopMenuDialog& d) {
    d.Click(TopMenuDialog::kHeaderFooter);
    d.Click(ui::kIdCancel);
  });
  ui.ExpectDialog<HeaderFooterDialog>([](HeaderFooterDialog& h) {
    h.Type(HeaderFooterDialog::kHeader, "CRT:OFF\r\n");
    h.Click(ui::kIdOk);
  });
  // The question is whether it is all right not to save, so No means save, and the window then
  // closes with Ok. That the question comes at all shows that the confirmed header counted as a
  // change.
  ui.ExpectMessage(Sjis("内容は変更されています\n変更を保存しなくてもいいですか？"), Sjis("終了確認"),
                   ui::Buttons::YesNoCancel, ui::Answer::No);
  EXPECT_EQ(Run([](MainDialog& d) {
              d.Click(MainDialog::kTopMenu);
              d.Click(ui::kIdCancel);
            }),
            ui::Result::Ok)
      << "No saves";
  EXPECT_TRUE(script.Save());
  // The header typed is the first line of the file: seven characters plus CR LF make the 9 bytes
  // compared.
  EXPECT_EQ(world.Read(kScriptPath).substr(0, 9), "CRT:OFF\r\n");
}

TEST_F(AreaWindowsTest, TheTopMenuGivesBackItsValuesOnOk) {
  ui.ExpectDialog<TopMenuDialog>([](TopMenuDialog& d) {
    d.Click(TopMenuDialog::kModeLine);
    d.Click(TopMenuDialog::kMenuOn);
    d.Click(TopMenuDialog::kClock);
    d.Click(ui::kIdOk);
  });
  Run([](MainDialog& d) {
    d.Click(MainDialog::kTopMenu);
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(script.modeLine, 1);
  EXPECT_EQ(script.menuOn, 1);
  EXPECT_EQ(script.clock, 1);
  EXPECT_EQ(script.modified, 1);
}

TEST_F(AreaWindowsTest, TheBbsEntryOpensTheBbsWindowWithThePatrolDays) {
  // The post confirmed below is written into this folder.
  world.MakeDir(script.patioHpDir);
  ui.ExpectDialog<BbsDialog>([&](BbsDialog& d) {
    // Announced inside the play of the BBS window, just before the click that opens it.
    ui.ExpectDialog<PatrolModeDialog>([](PatrolModeDialog& p) {
      p.Click(1056);  // Monday
      p.Click(ui::kIdOk);
    });
    d.Click(BbsDialog::kPatrolState);
    ui.ExpectDialog<BbsPostDialog>([](BbsPostDialog& e) {
      e.Type(BbsPostDialog::kNumber, "7");
      e.Type(BbsPostDialog::kTitle, "hello");
      e.Click(ui::kIdOk);
    });
    d.Click(BbsDialog::kNewPost);
    d.Click(ui::kIdOk);
  });
  Run([](MainDialog& d) {
    // Row 3 of the list and EntryAt(3) below are the same entry, so the row text and the stored
    // patrol days are checked on one object.
    d.Select(MainDialog::kList, 3);
    d.Click(MainDialog::kEditContent);
    EXPECT_EQ(d.EntryList().Text(3), Sjis("済○ Board"));
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(script.EntryAt(3)->patrolMode, kPatrolWeekDays);
  EXPECT_EQ(script.EntryAt(3)->weekDays, Sjis("月:3"));
  // The number typed becomes the extension, 7 giving BBS.7. No key was typed, and the KEY line
  // then holds 無題.
  EXPECT_EQ(world.Read(script.patioHpDir + "BBS.7"), CrLf({"SUB:hello", Sjis("KEY:無題"), "/POST"}));
}

}  // namespace
}  // namespace tesselin

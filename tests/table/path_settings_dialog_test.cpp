#include "table/path_settings_dialog.h"

#include <gtest/gtest.h>

#include "app/shell_fixture.h"
#include "platform/faults.h"
#include "support/failing_calls.h"
#include "table/table_choice.h"

namespace tesselin {
namespace {
using testing::kTablePath;
using testing::Sjis;
using P = PathSettingsDialog;
namespace faults = platform::faults;

class PathSettingsDialogTest : public testing::ShellTest {
 protected:
  PatrolScript script;
  TableSettings table;

  void SetUp() override { ASSERT_TRUE(EnsureTable(table, ui)); }

  ui::Result Run(std::function<void(P&)> play) {
    P dialog(ui, table, script);
    return ui.Play<P>(dialog, std::move(play));
  }
};

TEST_F(PathSettingsDialogTest, ShowsTheTableWithItsIdInTheLabels) {
  Run([](P& d) {
    EXPECT_EQ(d.Caption(), Sjis("AB123 のパス設定"));
    EXPECT_EQ(d.Push(P::kChangeTable).Text(), "AB123.TBL");
    EXPECT_EQ(d.Push(P::kBrowseScript).Text(), "AB123.DAT");
    EXPECT_EQ(d.Static(P::kTableFile).Text(), kTablePath);
    EXPECT_EQ(d.Edit(P::kScriptDir).Text(), "C:\\V\\");
    EXPECT_EQ(d.Edit(P::kScanDir).Text(), "C:\\V\\SCAN\\");
    EXPECT_EQ(d.Edit(P::kMailDir).Text(), "C:\\V\\MAIL\\");
    EXPECT_EQ(d.Edit(P::kForumDir).Text(), "C:\\V\\FORUM\\");
    EXPECT_EQ(d.Edit(P::kPatioHpDir).Text(), "C:\\V\\PATIO\\");
    EXPECT_EQ(d.Edit(P::kMesLibDir).Text(), "C:\\V\\");
    EXPECT_FALSE(d.Check(P::kDontPageOff).Checked());
    d.PressEscape();
  });
}

TEST_F(PathSettingsDialogTest, OkWritesTheTableAndCancelWritesNothing) {
  const std::string before = world.Read(kTablePath);
  EXPECT_EQ(Run([](P& d) {
              d.Type(P::kMailDir, "C:\\OTHER\\");
              d.PressEscape();
            }),
            ui::Result::Cancel);
  EXPECT_EQ(world.Read(kTablePath), before);

  EXPECT_EQ(Run([](P& d) {
              d.Type(P::kMailDir, "C:\\OTHER\\");
              d.Click(P::kErrorFinish);
              d.PressReturn();
            }),
            ui::Result::Ok);
  EXPECT_EQ(table.mailDir, "C:\\OTHER\\");
  EXPECT_TRUE(table.errorFinish);
  std::string after = world.Read(kTablePath);
  EXPECT_NE(after.find(" C$ = C:\\OTHER\\\r\n"), std::string::npos) << after;
  EXPECT_NE(after.find("ERR:FIN"), std::string::npos) << after;
}

// A table another program changed since the window read it is written over only on Yes;
// No keeps the file and the window with what was typed.
TEST_F(PathSettingsDialogTest, ATableChangedOnDiskIsWrittenOverOnlyWhenTheUserSaysSo) {
  world.EditInPlace(kTablePath, "C:\\V\\MAIL\\", "C:\\V\\MAIK\\", true);
  const std::string edited = world.Read(kTablePath);
  const std::string question = std::string(kTablePath) +
                               Sjis(" は\n読み込んだ後にほかのプログラムで変更されています\n\n上書きしますか？\n") +
                               Sjis("(いいえ: ディスクの内容を残し、画面に戻ります)");
  EXPECT_EQ(Run([&](P& d) {
              d.Type(P::kForumDir, "C:\\F2\\");
              ui.ExpectMessage(question, "Velkarin.TBL", ui::Buttons::YesNo, ui::Answer::No);
              d.Click(ui::kIdOk);
              EXPECT_FALSE(d.Ended());
              EXPECT_EQ(world.Read(kTablePath), edited);
              EXPECT_EQ(d.Edit(P::kForumDir).Text(), "C:\\F2\\");
              ui.ExpectMessage(question, "Velkarin.TBL", ui::Buttons::YesNo, ui::Answer::Yes);
              d.Click(ui::kIdOk);
            }),
            ui::Result::Ok);
  std::string after = world.Read(kTablePath);
  EXPECT_NE(after.find(" D$ = C:\\F2\\\r\n"), std::string::npos) << after;
  // Written by the window itself: the next OK asks nothing.
  EXPECT_EQ(Run([](P& d) { d.Click(ui::kIdOk); }), ui::Result::Ok);
}

// An empty required folder: OK tells which and the window stays, keeping what was typed.
TEST_F(PathSettingsDialogTest, AnEmptyRequiredFolderIsToldAndTheWindowStays) {
  const std::string before = world.Read(kTablePath);
  EXPECT_EQ(Run([&](P& d) {
              d.Type(P::kForumDir, "");
              d.Type(P::kMailDir, "C:\\M2\\");
              ui.ExpectMessage(std::string(kTablePath) + Sjis(" に書き込めません\n空のパスがあります：D$"),
                               "Velkarin.TBL", ui::Buttons::Ok, ui::Answer::Ok);
              d.Click(ui::kIdOk);
              EXPECT_FALSE(d.Ended());
              EXPECT_EQ(d.Edit(P::kMailDir).Text(), "C:\\M2\\");
              d.Click(ui::kIdCancel);
            }),
            ui::Result::Cancel);
  EXPECT_EQ(world.Read(kTablePath), before);
}

// A table file that cannot be written: the user is told with its path, the file stays as it
// was and the window stays open with the new paths, so that OK can be tried again.
TEST_F(PathSettingsDialogTest, AFailingWriteIsToldAndTheWindowStaysOpen) {
  const std::string before = world.Read(kTablePath);
  // The calls of the table's rewrite (its path is recorded already: no settings write).
  auto rewrite = [&](testing::Failure& none) {
    TableSettings probe = table;
    none.Arm();
    ASSERT_TRUE(probe.WriteTable());
    world.Write(kTablePath, before);
  };
  auto failThenWrite = [&](testing::Failure& failure) {
    ui::Result result = Run([&](P& d) {
      d.Type(P::kMailDir, "C:\\OTHER\\");
      ui.ExpectMessage(std::string(kTablePath) + Sjis(" に書き込めません\nパスの設定は保存されていません"),
                       "Velkarin.TBL", ui::Buttons::Ok, ui::Answer::Ok);
      failure.Arm();
      d.Click(ui::kIdOk);
      faults::Clear();
      EXPECT_FALSE(d.Ended());
      EXPECT_EQ(world.Read(kTablePath), before);
      EXPECT_EQ(d.Edit(P::kMailDir).Text(), "C:\\OTHER\\");
      d.Click(ui::kIdOk);  // once more, now that the disk works
    });
    EXPECT_EQ(result, ui::Result::Ok);
    EXPECT_NE(world.Read(kTablePath).find("C:\\OTHER\\"), std::string::npos);
    world.Write(kTablePath, before);
    // Put back behind the window's table: it reads it again, as a new window would.
    ASSERT_TRUE(table.ReadTable());
  };
  for (faults::Op op : {faults::Op::Write, faults::Op::Rename, faults::Op::Read})
    testing::ForEachFailingCall(op, rewrite, failThenWrite);
}

// A PAGE:OFF that OK sets anew reaches the script once the table is written: not when the
// write failed, but also when the settings then refuse the table and the window is left.
TEST_F(PathSettingsDialogTest, ANewPageOffReachesTheScriptWhenTheTableIsWritten) {
  script.pageOn = 1;
  EXPECT_EQ(Run([&](P& d) {
              d.Click(P::kDontPageOff);
              ui.ExpectMessage(std::string(kTablePath) + Sjis(" に書き込めません\nパスの設定は保存されていません"),
                               "Velkarin.TBL", ui::Buttons::Ok, ui::Answer::Ok);
              faults::FailNth(faults::Op::Rename, 1);
              d.Click(ui::kIdOk);
              faults::Clear();
              EXPECT_EQ(script.modeLine, 0);
              EXPECT_EQ(script.pageOn, 1);
              d.Click(ui::kIdOk);
            }),
            ui::Result::Ok);
  EXPECT_EQ(script.modeLine, 1);
  EXPECT_EQ(script.pageOn, 0);

  // The table holds PAGE:OFF already: the script is left alone.
  table = TableSettings();
  ASSERT_TRUE(EnsureTable(table, ui));
  script.modeLine = 0;
  script.pageOn = 1;
  EXPECT_EQ(Run([](P& d) {
              EXPECT_TRUE(d.Check(P::kDontPageOff).Checked());
              d.Click(ui::kIdOk);
            }),
            ui::Result::Ok);
  EXPECT_EQ(script.modeLine, 0);
  EXPECT_EQ(script.pageOn, 1);

  WriteTable("AB123", "C:\\V\\");
  table = TableSettings();
  ASSERT_TRUE(EnsureTable(table, ui));
  world.BlockSettings();
  EXPECT_EQ(Run([&](P& d) {
              d.Click(P::kDontPageOff);
              ui.ExpectMessage(SettingsNotWrittenMessage(), "TESSELIN", ui::Buttons::Ok, ui::Answer::Ok);
              d.Click(ui::kIdOk);
              EXPECT_FALSE(d.Ended());
              d.PressEscape();
            }),
            ui::Result::Cancel);
  EXPECT_NE(world.Read(kTablePath).find("DONT:PAGE:OFF"), std::string::npos);
  EXPECT_EQ(script.modeLine, 1);
  EXPECT_EQ(script.pageOn, 0);
}

TEST_F(PathSettingsDialogTest, BrowsingSetsTheFolderAndTakesTheOtherBoxesFirst) {
  choices = {"C:\\V\\SCAN\\", std::nullopt};
  Run([&](P& d) {
    d.Type(P::kForumDir, "C:\\F2\\");
    d.Click(P::kBrowseScan);
    EXPECT_EQ(d.Edit(P::kScanDir).Text(), "C:\\V\\SCAN\\");
    EXPECT_EQ(d.Edit(P::kForumDir).Text(), "C:\\F2\\");
    EXPECT_EQ(table.forumDir, "C:\\F2\\");
    d.Click(P::kBrowseScript);  // cancelled: nothing changes
    EXPECT_EQ(d.Edit(P::kScriptDir).Text(), "C:\\V\\");
    d.PressEscape();
  });
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].caption, Sjis("LCUTﾃﾞｰﾀ の位置"));
  EXPECT_EQ(requests[0].startDir, "C:\\V\\SCAN\\");
  EXPECT_EQ(requests[0].pattern, "*.L*");
  EXPECT_TRUE(requests[0].directoryMode);
  EXPECT_EQ(requests[1].caption, Sjis("AB123.DAT の位置"));
  EXPECT_EQ(requests[1].pattern, "*.DAT");
}

TEST_F(PathSettingsDialogTest, ChangingTheTableShowsTheOtherFile) {
  world.WriteLines("C:\\W\\XY9.TBL", {" A$ = C:\\W\\", " B$ = C:\\W\\S\\", " C$ = C:\\W\\M\\", " D$ = C:\\W\\F\\",
                                      " E$ = C:\\W\\P\\", " S$ = PAGE:OFF"});
  choices = {"C:\\W\\XY9.TBL"};
  Run([&](P& d) {
    d.Click(P::kChangeTable);
    EXPECT_EQ(d.Caption(), Sjis("XY9 のパス設定"));
    EXPECT_EQ(d.Push(P::kChangeTable).Text(), "XY9.TBL");
    EXPECT_EQ(d.Push(P::kBrowseScript).Text(), "XY9.DAT");
    EXPECT_EQ(d.Static(P::kTableFile).Text(), "C:\\W\\XY9.TBL");
    EXPECT_EQ(d.Edit(P::kScriptDir).Text(), "C:\\W\\");
    EXPECT_EQ(d.Edit(P::kForumDir).Text(), "C:\\W\\F\\");
    EXPECT_EQ(d.Edit(P::kMesLibDir).Text(), "C:\\W\\");
    EXPECT_TRUE(d.Check(P::kDontPageOff).Checked());
    d.PressEscape();
  });
  EXPECT_EQ(requests[0].caption, Sjis("AB123.TBL を変更"));
  EXPECT_EQ(requests[0].startDir, "C:\\V\\");
  EXPECT_EQ(requests[0].pattern, "*.TBL");
  EXPECT_FALSE(requests[0].directoryMode);
}

// The other table is written, but the settings cannot record it: told with the settings
// file's path, and the window stays so that OK can be tried again.
TEST_F(PathSettingsDialogTest, ASwitchThatCannotBeRecordedIsToldAndTheWindowStays) {
  world.WriteLines("C:\\W\\XY9.TBL",
                   {" A$ = C:\\W\\", " B$ = C:\\W\\S\\", " C$ = C:\\W\\M\\", " D$ = C:\\W\\F\\", " E$ = C:\\W\\P\\"});
  choices = {"C:\\W\\XY9.TBL"};
  EXPECT_EQ(Run([&](P& d) {
              d.Click(P::kChangeTable);
              ui.ExpectMessage(SettingsNotWrittenMessage(), "TESSELIN", ui::Buttons::Ok, ui::Answer::Ok);
              faults::FailNth(faults::Op::Rename, 2);  // the table's rename passes, the settings' fails
              d.Click(ui::kIdOk);
              faults::Clear();
              EXPECT_FALSE(d.Ended());
              EXPECT_EQ(GetSettingString(settings::kFile, settings::kTable, ""), kTablePath);
              d.Click(ui::kIdOk);
            }),
            ui::Result::Ok);
  EXPECT_EQ(GetSettingString(settings::kFile, settings::kTable, ""), "C:\\W\\XY9.TBL");
}

TEST_F(PathSettingsDialogTest, GivingUpAnotherTableKeepsTheShownOne) {
  world.WriteLines("C:\\W\\BAD.TBL", {" A$ = C:\\W\\", " B$ = C:\\W\\S\\No.7"});
  choices = {"C:\\W\\BAD.TBL", std::nullopt};
  ui.ExpectMessage("C:\\W\\BAD.TBL" + table_texts::MissingVariables(), "Velkarin.TBL", ui::Buttons::Ok, ui::Answer::Ok);
  ui.ExpectMessage(table_texts::GiveUpQuestion(), "Velkarin.TBL", ui::Buttons::YesNo, ui::Answer::Yes);
  EXPECT_EQ(Run([&](P& d) {
              d.Type(P::kMailDir, "C:\\OTHER\\");
              d.Click(P::kChangeTable);
              EXPECT_EQ(d.Static(P::kTableFile).Text(), kTablePath);
              EXPECT_EQ(d.Edit(P::kMailDir).Text(), "C:\\OTHER\\");
              d.Click(ui::kIdOk);
            }),
            ui::Result::Ok);
  EXPECT_EQ(table.tablePath, kTablePath);
  EXPECT_EQ(table.id, "AB123");
  std::string after = world.Read(kTablePath);
  EXPECT_NE(after.find(" B$ = C:\\V\\SCAN\\No.2\r\n C$ = C:\\OTHER\\\r\n"), std::string::npos) << after;
  EXPECT_EQ(world.Read("C:\\W\\BAD.TBL").find("OTHER"), std::string::npos);
}

}  // namespace
}  // namespace tesselin

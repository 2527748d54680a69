/*
 * Runs the program from its start to its outcome or exit status, with a scripted user in place of
 * real windows and a small world of DOS paths as the disk. A test first prepares tables, scripts
 * and settings, then queues the message boxes, dialogs and file choices it expects, and only then
 * starts the program, which plays them as its windows open. Expectations for a window opened from
 * within the main window are queued inside the play, just before the action that opens it.
 * Afterwards the test compares the outcome with what is left on disk.
 */
#include "app/tesselin_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "app/command_line.h"
#include "app/recovery_dialog.h"
#include "app/recovery_file.h"
#include "platform/faults.h"
#include "shell_fixture.h"
#include "support/failing_calls.h"
#include "support/list_items.h"
#include "table/path_settings_dialog.h"

namespace tesselin {
namespace {
using testing::kScriptPath;
using testing::kTablePath;
using testing::ListItems;
using testing::Sjis;
using ui::Answer;
using ui::Buttons;
using Outcome = TesselinApp::Outcome;
namespace faults = platform::faults;

class TesselinAppTest : public testing::ShellTest {
 protected:
  // Only queues play, which runs later, when the program opens its main window. Anything it
  // captures by reference must still exist during Run.
  void ExpectMain(std::function<void(MainDialog&)> play) { ui.ExpectDialog<MainDialog>(std::move(play)); }
  // Builds a new program object for each call, so a second run in one test starts again from the
  // settings and files that the first left behind.
  Outcome Run() {
    TesselinApp app(ui, env, windows);
    return app.Run();
  }
};

TEST_F(TesselinAppTest, FirstRunWithoutSettingsAsksForTheTable) {
  // The fixture's constructor has already stored a table path in the settings. Removing them is
  // what makes this a first run.
  std::filesystem::remove(SettingsPath());
  choices = {kTablePath};
  ExpectMain([](MainDialog& d) {
    EXPECT_TRUE(d.CentredOnScreen());
    EXPECT_EQ(d.Caption(), "Tesselin for AB123");
    // The five rows are the two forums, the HP area, the BBS and the mail entry of the fixture's
    // script.
    EXPECT_EQ(d.EntryList().Count(), 5);
    d.PressEscape();
  });
  EXPECT_EQ(Run(), Outcome::Cancelled);
  // One request means that the user was asked once, and that the choice was accepted.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(GetSettingString(settings::kFile, settings::kTable, ""), kTablePath);
  // The fallback of -1 can be told from 72, so this shows that the value was really stored and not
  // just supplied by the reading call.
  EXPECT_EQ(GetSettingInt(settings::kEdit, settings::kLen, -1), 72);
}

TEST_F(TesselinAppTest, TheLoadReportComesBeforeTheMainWindowAndWritesNothing) {
  // The unknown command is the fourth line of the file, the number that the report has to name.
  world.WriteLines(kScriptPath, {"*-------", "FORUM:FONE", "*/First", "\tXYZ:1", "*END----"});
  const std::string before = world.Read(kScriptPath);
  ui.ExpectMessage(Sjis("C:\\V\\AB123.DAT を保存すると、次の行は読み込んだとおりには書かれません。\n"
                        "4 行目: 解釈できない命令「XYZ:1」は、保存すると消えます\n"
                        "ファイルは「保存終了」を押すまで書き換えられません。"),
                   Sjis("データの読み込み"), Buttons::Ok, Answer::Ok);
  ExpectMain([](MainDialog& d) { d.PressEscape(); });
  EXPECT_EQ(Run(), Outcome::Cancelled);
  EXPECT_EQ(world.Read(kScriptPath), before);
}

// Edits left in a recovery file are offered before the main window opens: restored, they
// are the model, count as changed and are saved by "保存終了", which removes the file.
TEST_F(TesselinAppTest, TheStartOffersTheRecoveryFileBeforeTheMainWindow) {
  env.keepRecovery = true;
  const std::filesystem::path file = RecoveryFileFor(world.Host(kScriptPath));
  {
    // Loading and saving already rewrites an untouched script, as
    // SaveAndExitRewritesTheScriptEvenWithoutChanges shows. Without this step those differences
    // would be counted too, and the dialog would not say 1.
    PatrolScript saved;  // the script as the program writes it, so that one entry differs
    ASSERT_TRUE(LoadScript(saved, ui, env));
    ASSERT_TRUE(saved.Save());
  }
  std::string edited = world.Read(kScriptPath);
  // Replaces the 8 characters of the second forum's title line and nothing else, which gives the
  // single differing entry.
  edited.replace(edited.find("*/Second"), 8, "*/Kept edit");
  // Stands in for an earlier session that ended without being left: the file is there before the
  // program starts.
  ASSERT_TRUE(WriteRecovery(file, world.Host(kScriptPath), 1, edited));
  ui.ExpectDialog<RecoveryDialog>([](RecoveryDialog& d) {
    EXPECT_NE(d.Static(RecoveryDialog::kText).Text().find(Sjis("ディスクの内容と違うエントリ: 1 件")),
              std::string::npos);
    // Escape must neither restore nor discard. Return then takes the choice that restores, as the
    // main window's checks confirm.
    d.PressEscape();
    EXPECT_FALSE(d.Ended()) << "the window waits for a choice";
    d.PressReturn();
  });
  ExpectMain([](MainDialog& d) {
    EXPECT_TRUE(d.Script().IsModified());
    const std::vector<std::string> items = ListItems(d.EntryList());
    EXPECT_TRUE(std::any_of(items.begin(), items.end(),
                            [](const std::string& item) { return item.find("Kept edit") != std::string::npos; }));
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(Run(), Outcome::Saved);
  EXPECT_NE(world.Read(kScriptPath).find("*/Kept edit\r\n"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(file));
}

// The recovery file is kept from when the main window is on the screen: a change made there
// reaches it, and leaving without saving removes it.
TEST_F(TesselinAppTest, TheMainWindowKeepsTheRecoveryFileOnceOnTheScreen) {
  env.keepRecovery = true;
  env.recoveryInterval = std::chrono::milliseconds(10);
  const std::filesystem::path file = RecoveryFileFor(world.Host(kScriptPath));
  ExpectMain([&](MainDialog& d) {
    ASSERT_NE(d.Recovery(), nullptr);
    // The first row is selected so that there is an entry below it to change places with. MoveDown
    // is then a real change of the model.
    d.EntryList().SetCurrent(0);
    d.MoveDown();
    // The change is written on another thread, so the file can be looked for only after this wait.
    EXPECT_TRUE(d.Recovery()->WaitWritten());
    EXPECT_TRUE(std::filesystem::exists(file));
    // The question asks whether leaving without saving is all right, so Yes drops the changes, and
    // the recovery file goes with them.
    ui.ExpectMessage(Sjis("内容は変更されています\n変更を保存しなくてもいいですか？"), Sjis("終了確認"),
                     Buttons::YesNoCancel, Answer::Yes);
    d.PressEscape();
  });
  EXPECT_EQ(Run(), Outcome::Cancelled);
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(TesselinAppTest, NoAtTheFirstLoadFailureEndsWithoutAWindow) {
  WriteTable("AB123", "C:\\NOPE\\");
  ui.ExpectMessage("C:\\NOPE\\AB123" + Sjis(".DAT が読めません\nパスの指定をやり直しますか？"),
                   Sjis("データの読み込み"), Buttons::YesNo, Answer::No);
  const std::string before = world.Read(kScriptPath);
  EXPECT_EQ(Run(), Outcome::NotLoaded);
  EXPECT_FALSE(world.Exists("C:\\NOPE"));
  EXPECT_EQ(world.Read(kScriptPath), before);
}

// The first load fails and the second, from the corrected folder, succeeds in the same run.
// Anything the first had left in the model would show up as extra or doubled names.
TEST_F(TesselinAppTest, NewPathsAfterAFailedLoadGiveEachEntryOnce) {
  WriteTable("AB123", "C:\\NOPE\\");
  ui.ExpectMessage("C:\\NOPE\\AB123" + Sjis(".DAT が読めません\nパスの指定をやり直しますか？"),
                   Sjis("データの読み込み"), Buttons::YesNo, Answer::Yes);
  ui.ExpectDialog(PathSettingsDialog::kResource, [](ui::Dialog& p) {
    // Points the script folder back to the place where the fixture wrote AB123.DAT, so the load
    // that follows finds it.
    p.Type(PathSettingsDialog::kScriptDir, "C:\\V\\");
    p.Click(ui::kIdOk);
  });
  ExpectMain([this](MainDialog& d) {
    EXPECT_EQ(Names(d.Script()), (std::vector<std::string>{"FONE", "FTWO", "AREA1:SECRET", "BBS", "MAIL"}));
    EXPECT_EQ(d.EntryList().Count(), 5);
    EXPECT_EQ(d.Script().scriptDir, "C:\\V\\");
    d.PressEscape();
  });
  EXPECT_EQ(Run(), Outcome::Cancelled);
}

TEST_F(TesselinAppTest, AnotherTableAfterAFailedLoadIsLoadedOnce) {
  WriteTable("AB123", "C:\\NOPE\\");
  WriteTable("XY9", "C:\\V\\");
  world.WriteLines("C:\\V\\XY9.DAT", {"*-------", "FORUM:FXY", "*/Xy", "*-------", "FORUM:FZZ", "*/Zz", "*END----"});
  ui.ExpectMessage("C:\\NOPE\\AB123" + Sjis(".DAT が読めません\nパスの指定をやり直しますか？"),
                   Sjis("データの読み込み"), Buttons::YesNo, Answer::Yes);
  // Used up by the click on kChangeTable inside the dialog below. Without an answer waiting, the
  // chooser reports a failure.
  choices = {"C:\\V\\XY9.TBL"};
  ui.ExpectDialog(PathSettingsDialog::kResource, [](ui::Dialog& p) {
    p.Click(PathSettingsDialog::kChangeTable);
    p.Click(ui::kIdOk);
  });
  ExpectMain([](MainDialog& d) {
    EXPECT_EQ(d.Caption(), "Tesselin for XY9");
    // The names come from the model and the rows from the list on the screen. Two of each show
    // that the new script was loaded once in both places.
    EXPECT_EQ(Names(d.Script()), (std::vector<std::string>{"FXY", "FZZ"}));
    EXPECT_EQ(ListItems(d.EntryList()), (std::vector<std::string>{Sjis("未○ Xy"), Sjis("未○ Zz")}));
    d.PressEscape();
  });
  EXPECT_EQ(Run(), Outcome::Cancelled);
}

TEST_F(TesselinAppTest, SaveAndExitRewritesTheScriptEvenWithoutChanges) {
  ExpectMain([](MainDialog& d) { d.Click(ui::kIdOk); });
  EXPECT_EQ(Run(), Outcome::Saved);
  // Nothing was edited, yet the file changes: the mail, BBS and HP entries now come before the
  // forums, FORUM:FONE is written as FONE, and each forum gains two P@ lines.
  EXPECT_EQ(
      world.Read(kScriptPath),
      testing::CrLf({"*-------",          "*-------",          "**TT:FORUM:MAIL",   "***/Mail", "*-------", "BBS",
                     "*/Board",           "*-------",          "HP:AREA1:SECRET",   "*/Home",   "*-------", "FONE",
                     "*/First",           "\tP@:960301/7:MES", "\tP@:960301/7:LIB", "*-------", "FTWO",     "*/Second",
                     "\tP@:960301/7:MES", "\tP@:960301/7:LIB", "*END----"}));
}

// No means that leaving without saving is not all right, so the program saves and ends with Saved,
// not Cancelled.
TEST_F(TesselinAppTest, NoToTheExitQuestionSaves) {
  ExpectMain([this](MainDialog& d) {
    d.Click(MainDialog::kDown);
    ui.ExpectMessage(Sjis("内容は変更されています\n変更を保存しなくてもいいですか？"), Sjis("終了確認"),
                     Buttons::YesNoCancel, Answer::No);
    d.PressEscape();
  });
  EXPECT_EQ(Run(), Outcome::Saved);
  std::string saved = world.Read(kScriptPath);
  // Down moved FONE below FTWO, so the saved order proves that the edit was written and not just
  // the old script again.
  EXPECT_LT(saved.find("FTWO"), saved.find("FONE"));
}

// A save that fails at "保存終了" is reported while the window stays open, with the edits
// and the selection, so that they can be saved once the cause is gone.
TEST_F(TesselinAppTest, AFailingSaveAtTheEndKeepsTheWindowAndItsSelection) {
  const std::string before = world.Read(kScriptPath);
  // The calls of one save.
  auto save = [&](testing::Failure& none) {
    PatrolScript script;
    ASSERT_TRUE(LoadScript(script, ui, env));
    none.Arm();
    ASSERT_TRUE(script.Save());
    world.Write(kScriptPath, before);
  };
  auto failThenSave = [&](testing::Failure& failure) {
    ExpectMain([&](MainDialog& d) {
      d.Click(MainDialog::kDown);
      const int selected = d.EntryList().Current();
      ASSERT_GE(selected, 0);
      ui.ExpectMessage("C:\\V\\AB123" + Sjis(".DAT に書き込めません"), Sjis("データの保存"), Buttons::Ok, Answer::Ok);
      // Armed at the last moment, after the move and the queued message, so that the failure hits
      // the save and nothing before it.
      failure.Arm();
      d.Click(ui::kIdOk);
      // Ends the failure before the checks, as the second click on OK further down has to succeed.
      faults::Clear();
      // Nothing may be left in the queue here, which shows that the message about the failed save
      // did appear during the click.
      EXPECT_TRUE(ui.Done());
      EXPECT_FALSE(d.Ended());
      EXPECT_EQ(world.Read(kScriptPath), before);
      EXPECT_EQ(d.EntryList().Current(), selected);
      EXPECT_TRUE(d.EntryList().Selected(selected));
      EXPECT_EQ(Names(d.Script())[0], "FTWO");
      EXPECT_TRUE(d.Script().IsModified());
      d.Click(ui::kIdOk);
      EXPECT_TRUE(d.Ended());
    });
    EXPECT_EQ(Run(), Outcome::Saved);
    std::string saved = world.Read(kScriptPath);
    EXPECT_LT(saved.find("FTWO"), saved.find("FONE"));
    // Restores the old script, because each further failing call starts the program again and
    // expects the original order on disk.
    world.Write(kScriptPath, before);
  };
  for (faults::Op op : {faults::Op::Write, faults::Op::Rename}) testing::ForEachFailingCall(op, save, failThenSave);
}

TEST_F(TesselinAppTest, LeavingAfterAFailedSaveWithoutSavingWritesNothing) {
  const std::string before = world.Read(kScriptPath);
  ExpectMain([this](MainDialog& d) {
    d.Click(MainDialog::kDown);
    ui.ExpectMessage("C:\\V\\AB123" + Sjis(".DAT に書き込めません"), Sjis("データの保存"), Buttons::Ok, Answer::Ok);
    // Makes the first write from here on fail. It is cleared after the click and set again before
    // Escape, so that each of the two attempts to save meets its own failure.
    faults::FailNth(faults::Op::Write, 1);
    d.Click(ui::kIdOk);
    faults::Clear();
    // "No" to leaving without saving is a save; it fails again and the window stays.
    ui.ExpectMessage(Sjis("内容は変更されています\n変更を保存しなくてもいいですか？"), Sjis("終了確認"),
                     Buttons::YesNoCancel, Answer::No);
    ui.ExpectMessage("C:\\V\\AB123" + Sjis(".DAT に書き込めません"), Sjis("データの保存"), Buttons::Ok, Answer::Ok);
    faults::FailNth(faults::Op::Write, 1);
    d.PressEscape();
    faults::Clear();
    EXPECT_FALSE(d.Ended());
    // The third attempt to leave answers Yes. Only this one ends the window, and the disk still
    // holds the bytes from before the run.
    ui.ExpectMessage(Sjis("内容は変更されています\n変更を保存しなくてもいいですか？"), Sjis("終了確認"),
                     Buttons::YesNoCancel, Answer::Yes);
    d.PressEscape();
  });
  EXPECT_EQ(Run(), Outcome::Cancelled);
  EXPECT_EQ(world.Read(kScriptPath), before);
}

// The exit status of the windowed program, with the table of --table: a failure only when
// the user gave up loading the script.
TEST_F(TesselinAppTest, TheWindowedProgramFailsOnlyWhenNoScriptWasLoaded) {
  WriteTable("XY9", "C:\\V\\");
  world.WriteLines("C:\\V\\XY9.DAT", {"*-------", "FORUM:FXY", "*/Xy", "*END----"});
  Options options;
  // The settings still name AB123, so the caption for XY9 shows that the table given as an option
  // is the one used.
  options.tableDosPath = "C:\\V\\XY9.TBL";
  ExpectMain([](MainDialog& d) {
    EXPECT_EQ(d.Caption(), "Tesselin for XY9");
    d.PressEscape();
  });
  // Leaving by Escape gives the same exit status as the save in the next run: giving up the
  // changes is no failure.
  EXPECT_EQ(RunWindowed(ui, options), kExitOk);
  ExpectMain([](MainDialog& d) { d.Click(ui::kIdOk); });
  EXPECT_EQ(RunWindowed(ui, options), kExitOk);
  EXPECT_EQ(world.Read("C:\\V\\XY9.DAT"), testing::CrLf({"*-------", "*-------", "FXY", "*/Xy", "\tP@:960301/7:MES",
                                                         "\tP@:960301/7:LIB", "*END----"}));

  // Rewrites the same table so that its script folder is missing. The options stay as they are,
  // and only the load now fails.
  WriteTable("XY9", "C:\\NOPE\\");
  ui.ExpectMessage("C:\\NOPE\\XY9" + Sjis(".DAT が読めません\nパスの指定をやり直しますか？"), Sjis("データの読み込み"),
                   Buttons::YesNo, Answer::No);
  EXPECT_EQ(RunWindowed(ui, options), kExitFailed);
  // Confirms that the question about the paths was really asked, and that the exit status does not
  // come from an earlier failure.
  EXPECT_TRUE(ui.Done());
}

}  // namespace
}  // namespace tesselin

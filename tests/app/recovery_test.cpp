// The recovery file: written after every change of the model, off the window's thread,
// offered at the next start, and never loaded half.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/main_dialog.h"
#include "app/recovery_dialog.h"
#include "app/recovery_file.h"
#include "app/recovery_offer.h"
#include "app/recovery_writer.h"
#include "platform/dos_fs.h"
#include "shell_fixture.h"
#include "support/failing_calls.h"
#include "table/path_settings_dialog.h"

namespace tesselin {
namespace {
namespace fs = std::filesystem;
using testing::kScriptPath;
using testing::Sjis;
using ui::Answer;
using ui::Buttons;

// Fixture with the script loaded into a model and recovery switched on, but no window yet. Open
// and Run put a window on this same script object, so a test can compare the recovery file with
// ContentOf(script) at any point of the play.
class RecoveryTest : public testing::ShellTest {
 protected:
  PatrolScript script;
  // The path initialisers read world, which is a member of the base class and so is already built
  // when they run.
  fs::path scriptHost = world.Host(kScriptPath);
  fs::path file = RecoveryFileFor(world.Host(kScriptPath));

  void SetUp() override {
    env.keepRecovery = true;
    // Keeps each wait for the writer short. The interval has to be set before a window is opened,
    // as ChangesThatComeFastAreWrittenTogether does with its longer one.
    env.recoveryInterval = std::chrono::milliseconds(10);
    ASSERT_TRUE(LoadScript(script, ui, env));
  }

  // The window opened on the model, with its recovery file kept; as it goes without being
  // left (a crash), its recovery file stays.
  std::unique_ptr<MainDialog> Open() {
    // Held on the heap so that the test chooses when the window goes: at the end of a block, or
    // with the test itself.
    auto dialog = std::make_unique<MainDialog>(ui, script, windows, env);
    dialog->Open();
    dialog->KeepRecovery();
    return dialog;
  }

  // The window on the model, with its recovery file kept, played by play.
  ui::Result Run(std::function<void(MainDialog&)> play) {
    // The window lives only within this call, so whatever a test checks after Run is what remains
    // once the user has left.
    MainDialog dialog(ui, script, windows, env);
    dialog.KeepRecovery();
    return ui.Play<MainDialog>(dialog, std::move(play));
  }

  // Uses EXPECT because an ASSERT cannot stand in a function that returns a value. If the file is
  // not whole, the test is marked failed and goes on with whatever recovery then holds.
  Recovery ReadWhole() {
    Recovery recovery;
    EXPECT_EQ(ReadRecovery(file, scriptHost, recovery), RecoveryState::Whole);
    return recovery;
  }

  // Gives the permission bits without the file type. For a missing path stat fills in nothing, and
  // the zeroed struct yields 0, which matches neither 0600 nor 0700.
  static unsigned Mode(const fs::path& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
  }
};

// Every kind of change reaches the file, which then holds what a save would write; the
// communication program's folders get nothing new.
TEST_F(RecoveryTest, EveryChangeOfTheModelReachesTheFile) {
  const std::string before = world.Read(kScriptPath);
  // The two answers are taken from a queue, so the step that clicks kNew must come before the one
  // that clicks kRename.
  AnswerName({"FNEW", "", "New forum"});
  AnswerName({"FRENAMED", "", "Renamed"});
  windows.topMenu = [](ui::Services&, TopMenuValues& values, PatrolScript&) {
    values.bill = 1;
    return true;
  };
  windows.editForum = [](ui::Services&, ForumEntry& entry, PatrolScript&) {
    entry.rcItems = "1 2 3";
    return ui::Result::Ok;
  };
  // The steps run in one window on one model, each on top of the changes before it. That is why
  // the last two select their row themselves instead of relying on where the earlier moves left
  // the selection.
  std::vector<std::function<void(MainDialog&)>> steps = {
      [](MainDialog& d) { d.Click(MainDialog::kNew); },
      [](MainDialog& d) { d.Click(MainDialog::kUp); },
      [](MainDialog& d) { d.Click(MainDialog::kDown); },
      [](MainDialog& d) { d.Click(MainDialog::kRename); },
      [](MainDialog& d) { d.Click(MainDialog::kTopMenu); },
      [](MainDialog& d) {
        d.Select(MainDialog::kList, 0);
        d.Click(MainDialog::kEditContent);
      },
      [&](MainDialog& d) {
        d.Select(MainDialog::kList, 1);
        // The label is read when the step runs, not when the list is built, because the earlier
        // steps add, move and rename entries.
        ui.ExpectMessage(script.EntryAt(1)->label + Sjis("を\n削除してよろしいですか？"), Sjis("フォーラムの削除"),
                         Buttons::YesNo, Answer::Yes);
        d.Click(MainDialog::kDelete);
      },
  };
  Run([&](MainDialog& d) {
    EXPECT_FALSE(fs::exists(file)) << "nothing is written before a change";
    for (size_t i = 0; i < steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i));
      steps[i](d);
      // The writer works on another thread, so reading the file without this wait could find the
      // state of the step before.
      ASSERT_TRUE(d.Recovery()->WaitWritten());
      // A model that gives no content becomes "?", so it cannot pass by equalling empty bytes from
      // a failed read.
      EXPECT_EQ(ReadWhole().bytes, ContentOf(script).value_or("?"));
    }
    EXPECT_EQ(Mode(file), 0600u);
    EXPECT_EQ(Mode(file.parent_path()), 0700u);
    EXPECT_EQ(world.Read(kScriptPath), before);
    // "保存終了" writes the script and removes the file.
    d.Click(ui::kIdOk);
  });
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(world.Read(kScriptPath), ContentOf(script).value_or("?"));
  for (const auto& entry : fs::recursive_directory_iterator(world.Root() / "c"))
    EXPECT_FALSE(entry.path().filename().string().find("recovery") != std::string::npos) << entry.path();
}

// Both runs work on the one script that SetUp loaded. The first ends by Escape with the changes
// given up, the second by a save that fails once and then succeeds.
TEST_F(RecoveryTest, LeavingWithoutSavingRemovesTheFileAndAFailedSaveKeepsIt) {
  AnswerName({"FNEW", "", "New forum"});
  Run([&](MainDialog& d) {
    d.Click(MainDialog::kNew);
    ASSERT_TRUE(d.Recovery()->WaitWritten());
    ui.ExpectMessage(Sjis("内容は変更されています\n変更を保存しなくてもいいですか？"), Sjis("終了確認"),
                     Buttons::YesNoCancel, Answer::Yes);
    d.PressEscape();
  });
  EXPECT_FALSE(fs::exists(file));

  // The script cannot be replaced: the edits stay in the recovery file.
  AnswerName({"FNEW2", "", "New forum"});
  Run([&](MainDialog& d) {
    d.Click(MainDialog::kNew);
    ASSERT_TRUE(d.Recovery()->WaitWritten());
    // Taking away the write permission makes the save fail. It is given back before the second
    // click on OK, which then saves, ends the window and removes the recovery file.
    fs::permissions(scriptHost, fs::perms::owner_read);
    ui.ExpectMessage(std::string("C:\\V\\AB123") + SaveFailedMessage(), SaveFailedCaption(), Buttons::Ok, Answer::Ok);
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.Ended());
    fs::permissions(scriptHost, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(fs::exists(file));
    d.Click(ui::kIdOk);
  });
  EXPECT_FALSE(fs::exists(file));
}

// Many changes in a row: written together, at most once an interval, and the last state wins.
TEST_F(RecoveryTest, ChangesThatComeFastAreWrittenTogether) {
  env.recoveryInterval = std::chrono::milliseconds(300);
  {
    // The inner block destroys the window while it is still open, with neither OK nor Escape,
    // before the last check looks for the file.
    auto d = Open();
    // Even numbers click Down and odd ones Up, which makes 20 pairs of opposite moves. The single
    // Down afterwards gives the model a last state that differs from the one at the end of the
    // loop, so a file left one step behind would be noticed.
    for (int i = 0; i < 40; ++i) d->Click(i % 2 ? MainDialog::kUp : MainDialog::kDown);
    d->Click(MainDialog::kDown);
    ASSERT_TRUE(d->Recovery()->WaitWritten());
    // 41 clicks may lead to three entries at most, which shows that changes were gathered and not
    // written one by one.
    EXPECT_LE(d->Recovery()->Delays().size(), 3u);
    EXPECT_EQ(ReadWhole().bytes, ContentOf(script).value_or("?"));
  }
  EXPECT_TRUE(fs::exists(file)) << "a window that goes without being left keeps the file";
}

// New paths of the same ID that put the script elsewhere: the edits move, whole, to the
// recovery file of the new script file before the old one goes.
TEST_F(RecoveryTest, EditsFollowTheScriptToItsNewFolder) {
  world.MakeDir("C:\\W");
  AnswerName({"FNEW", "", "New forum"});
  auto d = Open();
  d->Click(MainDialog::kNew);
  ASSERT_TRUE(d->Recovery()->WaitWritten());
  // Must be queued before the click on kPaths, since that click opens the dialog and plays it.
  ui.ExpectDialog<PathSettingsDialog>([](PathSettingsDialog& p) {
    p.Type(PathSettingsDialog::kScriptDir, "C:\\W\\");
    p.Click(ui::kIdOk);
  });
  d->Click(MainDialog::kPaths);
  // The ID stays AB123 and only the folder changes, yet the recovery file is a different one,
  // because its name is worked out from the full path of the script.
  const fs::path moved = RecoveryFileFor(world.Host("C:\\W\\AB123.DAT"));
  EXPECT_FALSE(fs::exists(file));
  Recovery recovery;
  // The new script path is passed as well: a recovery file names the script it belongs to, and one
  // that names another is not accepted as whole.
  ASSERT_EQ(ReadRecovery(moved, world.Host("C:\\W\\AB123.DAT"), recovery), RecoveryState::Whole);
  EXPECT_EQ(recovery.bytes, ContentOf(script).value_or("?"));
  // Guards the comparison above: the two sides would also be equal if both had lost the new forum.
  EXPECT_NE(recovery.bytes.find("FNEW"), std::string::npos);
}

TEST_F(RecoveryTest, TheFileIsTheUsersAloneUnderEveryUmask) {
  // The masks run from one that removes no bits to one that removes them all. Under 0777 a file
  // created with mode 0600 would end up with 0000, so the expected modes cannot come from the
  // creation mode alone.
  for (unsigned mask : {0000u, 0002u, 0022u, 0027u, 0077u, 0777u}) {
    SCOPED_TRACE("umask " + std::to_string(mask));
    // Without this the folder would be left from the previous mask, and its creation would be
    // tested under the first mask only.
    fs::remove_all(RecoveryFolder());
    mode_t old = ::umask(mask);
    ASSERT_TRUE(WriteRecovery(file, scriptHost, 1, "text\r\n"));
    // An existing file that was opened up is closed again.
    fs::permissions(file, fs::perms::all);
    ASSERT_TRUE(WriteRecovery(file, scriptHost, 2, "more\r\n"));
    ::umask(old);
    EXPECT_EQ(Mode(file), 0600u);
    EXPECT_EQ(Mode(file.parent_path()), 0700u);
    EXPECT_EQ(ReadWhole().bytes, "more\r\n");
  }
}

// The entries the offer counts as differing: changed, added or removed blocks; lines out of
// the entries are told apart.
TEST(CompareScriptsTest, CountsTheEntriesThatDiffer) {
  // Builds a script from a header line, a BILL block, one block for each name and an end part. The
  // header lies outside the entries, so changing it must set otherLines and leave the count alone.
  auto script = [](std::initializer_list<std::string_view> entries, std::string_view header = "CRT:OFF") {
    std::string text = std::string(header) + "\r\n*-------\r\n@:BILL\r\n";
    for (std::string_view entry : entries) text += "*-------\r\nFORUM:" + std::string(entry) + "\r\n\tANN\r\n";
    return text + "*END----\r\nMCHK\r\n";
  };
  const std::string base = script({"FA", "FB", "FC"});
  struct Case {
    const char* what;
    std::string other;
    size_t entries;
    bool otherLines;
  };
  // A renamed entry counts once, not as one removed and one added. In "two changed far apart" FA
  // and FC change while FB between them stays, which gives two.
  const Case cases[] = {
      {"the same", base, 0, false},
      {"one renamed", script({"FA", "FX", "FC"}), 1, false},
      {"one added", script({"FA", "FB", "FC", "FD"}), 1, false},
      {"one removed", script({"FA", "FC"}), 1, false},
      {"two changed far apart", script({"FX", "FB", "FY"}), 2, false},
      {"the header", script({"FA", "FB", "FC"}, "CRT:ON"), 0, true},
  };
  for (const Case& c : cases) {
    ScriptDifference difference = CompareScripts(base, c.other);
    EXPECT_EQ(difference.entries, c.entries) << c.what;
    EXPECT_EQ(difference.otherLines, c.otherLines) << c.what;
  }
}

// A write that fails at any step leaves the old file whole (or none) and nothing beside it.
TEST_F(RecoveryTest, AFailedWriteLeavesTheOldFileOrNone) {
  namespace faults = platform::faults;
  for (bool existed : {false, true}) {
    SCOPED_TRACE(existed ? "over an old file" : "a first file");
    fs::remove_all(RecoveryFolder());
    if (existed) {
      ASSERT_TRUE(WriteRecovery(file, scriptHost, 1, "old\r\n"));
    }
    const std::string old = testing::ReadHost(file);
    for (faults::Op op : {faults::Op::Write, faults::Op::Rename}) {
      testing::ForEachFailure(
          op,
          [&](testing::Failure& failure) {
            // Armed only here, so that the calls that prepared the folder and the old file are not
            // the ones made to fail.
            failure.Arm();
            // 200,002 bytes against the 5 of the old file, so even a partly replaced file differs
            // clearly from old.
            return WriteRecovery(file, scriptHost, 2, std::string(200000, 'x') + "\r\n");
          },
          [&](const testing::Failure& failure) {
            Recovery recovery;
            EXPECT_EQ(ReadRecovery(file, scriptHost, recovery), existed ? RecoveryState::Whole : RecoveryState::None)
                << failure;
            EXPECT_EQ(testing::ReadHost(file), old) << failure;
            // A temporary file left behind would raise the count to 2 over an old file, or to 1
            // where there was none.
            size_t files = 0;
            for ([[maybe_unused]] const auto& entry : fs::directory_iterator(RecoveryFolder())) ++files;
            EXPECT_EQ(files, existed ? 1u : 0u) << failure;
          });
      // Puts the starting state back for the next operation, since an attempt that gets through
      // leaves the new bytes in the file.
      if (existed)
        ASSERT_TRUE(WriteRecovery(file, scriptHost, 1, "old\r\n"));
      else
        fs::remove(file);
    }
  }
}

// A recovery file that is cut or damaged anywhere is named, set aside and never loaded.
TEST_F(RecoveryTest, ADamagedFileIsSetAsideAndNeverLoaded) {
  // Counted before the new forum is added. A damaged file that was loaded after all would show as
  // one entry more.
  const size_t entriesOnDisk = script.EntryCount();
  AnswerName({"FNEW", "", "New forum"});
  {
    auto d = Open();
    d->Click(MainDialog::kNew);
    ASSERT_TRUE(d->Recovery()->WaitWritten());
  }
  const std::string whole = testing::ReadHost(file);
  const std::string model = world.Read(kScriptPath);
  struct Damage {
    const char* what;
    std::function<std::string(std::string)> make;
  };
  // Each function receives its own copy of the whole file. The changed byte keeps the length the
  // same, so a check of the size alone would miss it. The last case swaps the first 19 characters
  // for a head of equal length, leaving the rest untouched.
  const std::vector<Damage> damages = {
      {"cut at the end", [](std::string b) { return b.substr(0, b.size() - 1); }},
      {"cut in its head", [](std::string b) { return b.substr(0, 30); }},
      {"empty", [](std::string) { return std::string(); }},
      {"a byte changed", [](std::string b) { return b.replace(b.size() - 20, 1, "#"); }},
      {"a line added", [](std::string b) { return b + "FORUM:FMORE\r\n"; }},
      {"of another script", [](std::string b) { return b.replace(b.find("script ") + 7, 1, "z"); }},
      {"another format", [](std::string b) { return "TESSELIN RECOVERY 2" + b.substr(19); }},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    // Clears the copy set aside in the previous round, so that exactly one is expected each time.
    for (const auto& entry : fs::directory_iterator(RecoveryFolder())) fs::remove(entry.path());
    std::ofstream(file, std::ios::binary) << damage.make(whole);
    PatrolScript next;
    ASSERT_TRUE(LoadScript(next, ui, env));
    // The expected name ends in a fixed date and time, so this test depends on the program's clock
    // standing at 1996-03-01 12:00:00.
    ui.ExpectMessage(Sjis("復元ファイル ") + file.string() + Sjis(" は途中で切れているか壊れています") +
                         Sjis("\n使わずに次の名前で残しました:\n") + file.string() + ".damaged-19960301-120000",
                     Sjis("編集内容の復元"), Buttons::Ok, Answer::Ok);
    EXPECT_EQ(OfferRecovery(next, ui), RecoveryOutcome::SetAside);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(next.EntryCount(), entriesOnDisk) << "the model is the script's";
    EXPECT_FALSE(next.IsModified());
    size_t aside = 0;
    for (const auto& entry : fs::directory_iterator(RecoveryFolder()))
      aside += entry.path().string().starts_with(file.string() + ".damaged-");
    EXPECT_EQ(aside, 1u);
  }
  EXPECT_EQ(world.Read(kScriptPath), model);
}

}  // namespace
}  // namespace tesselin

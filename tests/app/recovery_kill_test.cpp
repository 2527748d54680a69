// A program killed at any moment while the user edits leaves a recovery file that holds a
// state the user confirmed (the last one it was known to have written, or a later one, up to
// the change under way), never a half one; the next start offers it, and discarding it
// leaves the script as it was.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "app/main_dialog.h"
#include "app/recovery_dialog.h"
#include "app/recovery_file.h"
#include "app/recovery_offer.h"
#include "platform/file_stamp.h"
#include "shell_fixture.h"

namespace tesselin {
namespace {
namespace fs = std::filesystem;
using testing::kScriptPath;
using testing::Sjis;

class RecoveryKillTest : public testing::ShellTest {
 protected:
  fs::path scriptHost = world.Host(kScriptPath);
  fs::path file = RecoveryFileFor(world.Host(kScriptPath));
  fs::path log = world.Root() / "confirmed.log";

  RecoveryKillTest() {
    env.keepRecovery = true;
    env.recoveryInterval = std::chrono::milliseconds(25);
  }

  static std::string HashOf(const std::string& bytes) { return std::to_string(platform::HashBytes(bytes)); }

  void Log(int fd, const std::string& line) {
    std::string text = line + "\n";
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(3);
  }

  // The child: random edits through the main window, each followed by a line "C hash" of
  // what a save would write then; now and then it waits for the recovery file ("W").
  [[noreturn]] void EditUntilKilled(unsigned seed) {
    int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_TRUNC, 0600);
    std::mt19937 random(seed);
    PatrolScript script;
    if (!LoadScript(script, ui, env)) _exit(4);
    int counter = 0;
    windows.editForum = [&](ui::Services&, ForumEntry& entry, PatrolScript&) {
      entry.rcItems = std::to_string(random() % 1000) + " " + std::to_string(counter);
      return ui::Result::Ok;
    };
    windows.topMenu = [&](ui::Services&, TopMenuValues& values, PatrolScript&) {
      values.bill = values.bill ? 0 : 1;
      return true;
    };
    MainDialog dialog(ui, script, windows, env);
    dialog.KeepRecovery();
    ui.Play<MainDialog>(dialog, [&](MainDialog& d) {
      for (;; ++counter) {
        const int count = static_cast<int>(script.EntryCount());
        const int pick = count ? static_cast<int>(random() % count) : -1;
        d.Select(MainDialog::kList, pick);
        Log(fd, "S");  // a change begins: the writer may have it before its "C" is logged
        const std::string name = "F" + std::to_string(counter);
        switch (random() % 7) {
          case 0:
            AnswerName({name, "", "Forum " + name});
            d.Click(MainDialog::kNew);
            break;
          case 1:
            d.Click(MainDialog::kDown);
            break;
          case 2:
            d.Click(MainDialog::kUp);
            break;
          case 3:
            if (pick < 0 || script.EntryAt(pick)->isBbs || script.EntryAt(pick)->isHp) break;
            AnswerName({name, "", "Renamed " + name});
            d.Click(MainDialog::kRename);
            break;
          case 4:
            if (count < 3) break;
            ui.ExpectMessage(script.EntryAt(pick)->label + Sjis("を\n削除してよろしいですか？"),
                             Sjis("フォーラムの削除"), ui::Buttons::YesNo, ui::Answer::Yes);
            d.Click(MainDialog::kDelete);
            break;
          case 5:
            d.Click(MainDialog::kEditContent);
            break;
          default:
            d.Click(MainDialog::kTopMenu);
            break;
        }
        Log(fd, "C " + HashOf(ContentOf(script).value_or("")));
        if (random() % 5 == 0 && d.Recovery()->WaitWritten()) Log(fd, "W");
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 12));
      }
    });
    _exit(5);
  }

  // What the next start would load, had the script been saved with these bytes.
  std::string ContentAfterASaveOf(const std::string& bytes) {
    const std::string kept = world.Read(kScriptPath);
    world.Write(kScriptPath, bytes);
    PatrolScript saved;
    EXPECT_TRUE(LoadScript(saved, ui, env));
    std::string content = ContentOf(saved).value_or("");
    world.Write(kScriptPath, kept);
    return content;
  }

  struct Logged {
    std::vector<std::string> confirmed;  // the hashes, in order
    long lastWritten = -1;               // the index of the last state known to be written
    bool inFlight = false;               // killed within a change, before its "C"
  };
  Logged ReadLog() {
    Logged logged;
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
      logged.inFlight = line == "S";
      if (line.starts_with("C ")) logged.confirmed.push_back(line.substr(2));
      if (line == "W") logged.lastWritten = static_cast<long>(logged.confirmed.size()) - 1;
    }
    return logged;
  }
};

TEST_F(RecoveryKillTest, AKilledEditorLeavesAWholeConfirmedStateThatTheNextStartOffers) {
  const std::string original = world.Read(kScriptPath);
  std::random_device device;
  const unsigned seed = device();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  int kills = 0, withFile = 0, lastState = 0, inFlight = 0, restored = 0, discarded = 0;
  long behind = 0, confirmedTotal = 0;
  for (int round = 0; round < 16; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    fs::remove_all(RecoveryFolder());
    const long delay = 30 + static_cast<long>(random() % 600);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) EditUntilKilled(seed + static_cast<unsigned>(round));
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with " << status;
    ++kills;
    EXPECT_EQ(world.Read(kScriptPath), original) << "the editor never writes the script unasked";

    const Logged logged = ReadLog();
    confirmedTotal += static_cast<long>(logged.confirmed.size());
    Recovery recovery;
    const RecoveryState state = ReadRecovery(file, scriptHost, recovery);
    ASSERT_NE(state, RecoveryState::Damaged) << "a half file";
    if (logged.lastWritten >= 0) {
      ASSERT_EQ(state, RecoveryState::Whole);
    }
    if (state != RecoveryState::Whole) continue;
    ++withFile;
    // A state the user confirmed, no older than the last one known to be written.
    long found = -1;
    const std::string hash = HashOf(recovery.bytes);
    for (long i = static_cast<long>(logged.confirmed.size()) - 1; i >= std::max(0L, logged.lastWritten); --i)
      if (logged.confirmed[static_cast<size_t>(i)] == hash) {
        found = i;
        break;
      }
    if (found < 0) {
      // The change under way when the kill came, written before the child could log it.
      ASSERT_TRUE(logged.inFlight) << "the recovery file holds no confirmed state";
      ++inFlight;
    } else {
      behind += static_cast<long>(logged.confirmed.size()) - 1 - found;
      lastState += found == static_cast<long>(logged.confirmed.size()) - 1;
    }

    // The next start.
    PatrolScript next;
    ASSERT_TRUE(LoadScript(next, ui, env));
    const std::string onDisk = ContentOf(next).value_or("");
    if (onDisk == recovery.bytes) {
      EXPECT_EQ(OfferRecovery(next, ui), RecoveryOutcome::None);
      continue;
    }
    const bool restore = round % 2 == 0;
    ui.ExpectDialog<RecoveryDialog>([&](RecoveryDialog& d) {
      d.Click(RecoveryDialog::kShowDifferences);
      EXPECT_NE(d.Edit(RecoveryDialog::kDifferences).Text().find("@@"), std::string::npos);
      d.Click(restore ? ui::kIdOk : static_cast<int>(RecoveryDialog::kDiscard));
    });
    if (restore) {
      ASSERT_EQ(OfferRecovery(next, ui), RecoveryOutcome::Restored);
      EXPECT_TRUE(next.IsModified());
      // The model is the one a save of that state would have left for the next start.
      EXPECT_EQ(ContentOf(next).value_or(""), ContentAfterASaveOf(recovery.bytes));
      EXPECT_EQ(world.Read(kScriptPath), original);
      ++restored;
    } else {
      ASSERT_EQ(OfferRecovery(next, ui), RecoveryOutcome::Discarded);
      EXPECT_FALSE(fs::exists(file));
      EXPECT_EQ(ContentOf(next).value_or(""), onDisk);
      EXPECT_EQ(world.Read(kScriptPath), original);
      ++discarded;
    }
  }
  std::printf(
      "kills %d, with a recovery file %d (the last confirmed state %d, the change under way %d, states behind %ld), "
      "restored %d, discarded %d, confirmed states %ld\n",
      kills, withFile, lastState, inFlight, behind, restored, discarded, confirmedTotal);
  RecordProperty("kills", kills);
  RecordProperty("withFile", withFile);
  RecordProperty("lastState", lastState);
  EXPECT_GT(withFile, 0);
}

}  // namespace
}  // namespace tesselin

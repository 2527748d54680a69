// A rewrite killed part way leaves the message file whole: exactly the old or the new one.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "messages/message_file.h"
#include "support/world.h"

namespace tesselin {
namespace {

using testing::World;
namespace fs = std::filesystem;

constexpr const char* kFile = "C:\\V\\FORUM\\BIG.SYM";

class Block : public MessageBlock {
 public:
  explicit Block(std::string title) : title_(std::move(title)) {}
  void WriteTo(BlockOutput& out) const override {
    out.WriteLine("SUB:" + title_);
    out.WriteLine("a new body line");
    out.WriteLine("/POST");
  }

 private:
  std::string title_;
};

// About 50 MB of blocks with body lines of 100 bytes.
std::string BigFile(int blocks) {
  std::string bytes;
  const std::string line(100, 'x');
  for (int b = 0; b < blocks; ++b) {
    bytes += "SUB:block " + std::to_string(b) + "\r\n";
    for (int l = 0; l < 24; ++l) bytes += line + "\r\n";
    bytes += "/POST\r\n";
  }
  return bytes;
}

// Runs the rewrite in a child process; kills it after `delay` unless it is over by then.
void RewriteInChild(std::chrono::microseconds delay, int n, const Block& block) {
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(MessageFile(kFile).RewriteBlock(n, &block) == RewriteResult::Rewritten ? 0 : 1);
  std::this_thread::sleep_for(delay);
  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  if (WIFEXITED(status)) {
    ASSERT_EQ(WEXITSTATUS(status), 0);
  }
}

TEST(MessageFileKill, AKilledRewriteLeavesTheOldOrTheNewFile) {
  World world;
  const int blocks = 21500;
  const std::string oldBytes = BigFile(blocks);
  ASSERT_GT(oldBytes.size(), 50u << 20);
  world.Write(kFile, oldBytes);
  const Block fresh("fresh");
  const int n = blocks / 2;

  // One rewrite that runs to its end gives the new bytes and the time it takes.
  auto start = std::chrono::steady_clock::now();
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(MessageFile(kFile).RewriteBlock(n, &fresh) == RewriteResult::Rewritten ? 0 : 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  auto duration = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  const std::string newBytes = world.Read(kFile);
  ASSERT_NE(newBytes, oldBytes);
  world.Write(kFile, oldBytes);

  std::random_device device;
  const unsigned seed = device();
  std::mt19937 random(seed);
  SCOPED_TRACE("seed " + std::to_string(seed) + ", a rewrite takes " + std::to_string(duration.count()) + " us");
  std::uniform_int_distribution<long> moment(0, duration.count() * 13 / 10);
  int oldSeen = 0, newSeen = 0;
  for (int round = 0; round < 8; ++round) {
    const long delay = moment(random);
    SCOPED_TRACE("killed after " + std::to_string(delay) + " us");
    RewriteInChild(std::chrono::microseconds(delay), n, fresh);
    const std::string now = world.Read(kFile);
    const bool isOld = now == oldBytes, isNew = now == newBytes;
    ASSERT_TRUE(isOld || isNew) << "the message file holds " << now.size() << " bytes";
    oldSeen += isOld;
    newSeen += isNew;
    if (isNew) world.Write(kFile, oldBytes);
    // The kill leaves no file of the rewrite's own, except the replacement file of a rewrite
    // killed between naming it and renaming it, which the next rewrite removes.
    for (const auto& entry : fs::directory_iterator(world.Host("\\V\\FORUM"))) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "BIG.SYM" || name.starts_with(".BIG.SYM.tesselin-")) << name;
    }
  }
  RecordProperty("old", oldSeen);
  RecordProperty("new", newSeen);
}

// Two copies of the program write at once, and either may be killed at any moment. A writer
// lists the file, then appends or replaces through a rewrite tied to what it listed, as a
// window does. Afterwards every post whose writer said it was written is there exactly once,
// every post whose writer said it failed is absent, a killed writer's post is there at most
// once, and no file holds another's content.
class TwoWriters : public ::testing::Test {
 protected:
  enum Outcome { kWritten = 0, kFailed = 1 };

  static std::string Title(const std::string& file, int round, int writer) {
    return file + "-" + std::to_string(round) + "-" + std::to_string(writer);
  }

  // A child that appends (replace < 0) or replaces block `replace` with the post `title`.
  static pid_t Start(const std::string& path, const std::string& title, int replace) {
    pid_t child = ::fork();
    if (child != 0) return child;
    MessageFile file(path);
    MessageListing listing;
    listing.stamp = file.StampForListing();
    listing.blocks = file.CountBlocks();
    file.TieTo(&listing);
    const Block block(title);
    RewriteResult result = file.RewriteBlock(replace < 0 ? listing.blocks : replace, &block);
    _exit(result == RewriteResult::Rewritten || result == RewriteResult::Created ? kWritten : kFailed);
  }

  // Waits for the two children, killing each after its delay; the outcome of each: written,
  // failed, or -1 when it was killed before it could say.
  static std::vector<int> Finish(const std::vector<pid_t>& children, const std::vector<long>& delays) {
    std::vector<int> outcomes(children.size(), -1);
    const auto start = std::chrono::steady_clock::now();
    std::vector<bool> done(children.size(), false);
    size_t left = children.size();
    while (left > 0) {
      const long elapsed =
          std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
      for (size_t i = 0; i < children.size(); ++i) {
        if (done[i]) continue;
        if (elapsed >= delays[i]) ::kill(children[i], SIGKILL);
        int status = 0;
        if (::waitpid(children[i], &status, WNOHANG) != children[i]) continue;
        done[i] = true;
        --left;
        if (WIFEXITED(status)) outcomes[i] = WEXITSTATUS(status);
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return outcomes;
  }

  // The titles of the file's blocks.
  static std::vector<std::string> Titles(const std::string& path) { return MessageFile(path).ListTitles(); }

  static int Count(const std::vector<std::string>& titles, const std::string& title) {
    return static_cast<int>(std::count(titles.begin(), titles.end(), title));
  }

  // Nothing in the folder but the files and the replacement files of writers killed before
  // their rename, which the next writer of the same file removes.
  static void ExpectNoOtherFiles(World& world, const std::vector<std::string>& files) {
    for (const auto& entry : fs::directory_iterator(world.Host("\\V\\FORUM"))) {
      const std::string name = entry.path().filename().string();
      bool known = std::find(files.begin(), files.end(), name) != files.end();
      for (const std::string& file : files) known = known || name.starts_with("." + file + ".tesselin-");
      EXPECT_TRUE(known) << name;
    }
  }

  std::mt19937 random{std::random_device{}()};
};

constexpr int kRounds = 24;

TEST_F(TwoWriters, TwoAppendsToOneFile) {
  World world;
  const std::string path = "C:\\V\\FORUM\\ONE.SYM";
  world.Write(path, BigFile(2000));  // about 5 MB
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(Finish({Start(path, "probe", -1)}, {1L << 40})[0], kWritten);
  const long duration =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count();
  std::uniform_int_distribution<long> moment(0, duration * 3 / 2);
  std::vector<std::string> written = {"probe"}, failed, killed;
  for (int round = 0; round < kRounds; ++round) {
    std::vector<pid_t> children = {Start(path, Title("ONE", round, 0), -1), Start(path, Title("ONE", round, 1), -1)};
    // Every third round both run to their end.
    std::vector<long> delays = {round % 3 ? moment(random) : 1L << 40, round % 3 ? moment(random) : 1L << 40};
    std::vector<int> outcomes = Finish(children, delays);
    for (int writer = 0; writer < 2; ++writer) {
      const std::string title = Title("ONE", round, writer);
      (outcomes[writer] == kWritten ? written : outcomes[writer] == kFailed ? failed : killed).push_back(title);
    }
  }
  const std::vector<std::string> titles = Titles(path);
  for (const std::string& title : written) EXPECT_EQ(Count(titles, title), 1) << title;
  for (const std::string& title : failed) EXPECT_EQ(Count(titles, title), 0) << title;
  for (const std::string& title : killed) EXPECT_LE(Count(titles, title), 1) << title;
  // The old blocks are all there, in their order, before the new ones.
  ASSERT_GE(titles.size(), 2000u);
  for (int b = 0; b < 2000; ++b) ASSERT_EQ(titles[b], "block " + std::to_string(b));
  ExpectNoOtherFiles(world, {"ONE.SYM"});
  RecordProperty("rounds", kRounds);
  RecordProperty("written", static_cast<int>(written.size()));
  RecordProperty("failed", static_cast<int>(failed.size()));
  RecordProperty("killed", static_cast<int>(killed.size()));
  std::printf("two appends to one file: %d rounds, %zu written, %zu failed, %zu killed; a write takes %ld us\n",
              kRounds, written.size(), failed.size(), killed.size(), duration);
}

TEST_F(TwoWriters, RewritesOfTwoFilesOfOneFolder) {
  World world;
  const std::string a = "C:\\V\\FORUM\\A.SYM", b = "C:\\V\\FORUM\\B.M01";
  world.Write(a, BigFile(1500));
  world.Write(b, BigFile(1500));
  // A rewrite of a third file of the same size tells how long one takes.
  const std::string probe = "C:\\V\\FORUM\\C.SYM";
  world.Write(probe, BigFile(1500));
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(Finish({Start(probe, "probe", 0)}, {1L << 40})[0], kWritten);
  const long duration =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count();
  std::vector<std::string> written, failed, killed;
  std::uniform_int_distribution<long> moment(0, duration * 3 / 2);
  for (int round = 0; round < kRounds; ++round) {
    // Each replaces a block of its own file with its post: the block numbered by the round.
    std::vector<pid_t> children = {Start(a, Title("A", round, 0), round), Start(b, Title("B", round, 1), round)};
    std::vector<long> delays = {round % 3 ? moment(random) : 1L << 40, round % 3 ? moment(random) : 1L << 40};
    std::vector<int> outcomes = Finish(children, delays);
    for (int writer = 0; writer < 2; ++writer) {
      const std::string title = Title(writer == 0 ? "A" : "B", round, writer);
      (outcomes[writer] == kWritten ? written : outcomes[writer] == kFailed ? failed : killed).push_back(title);
    }
  }
  const std::vector<std::string> titlesA = Titles(a), titlesB = Titles(b);
  ASSERT_EQ(titlesA.size(), 1500u);
  ASSERT_EQ(titlesB.size(), 1500u);
  for (const std::string& title : written) {
    EXPECT_EQ(Count(title[0] == 'A' ? titlesA : titlesB, title), 1) << title;
    EXPECT_EQ(Count(title[0] == 'A' ? titlesB : titlesA, title), 0) << title;
  }
  for (const std::string& title : failed) EXPECT_EQ(Count(titlesA, title) + Count(titlesB, title), 0) << title;
  for (const std::string& title : killed) EXPECT_EQ(Count(title[0] == 'A' ? titlesB : titlesA, title), 0) << title;
  // Every other block is the file's own: no block of one file ever lands in the other.
  for (int n = 0; n < kRounds; ++n) {
    EXPECT_TRUE(titlesA[n] == "block " + std::to_string(n) || titlesA[n] == Title("A", n, 0)) << titlesA[n];
    EXPECT_TRUE(titlesB[n] == "block " + std::to_string(n) || titlesB[n] == Title("B", n, 1)) << titlesB[n];
  }
  for (int n = kRounds; n < 1500; ++n) {
    ASSERT_EQ(titlesA[n], "block " + std::to_string(n));
    ASSERT_EQ(titlesB[n], "block " + std::to_string(n));
  }
  ExpectNoOtherFiles(world, {"A.SYM", "B.M01", "C.SYM"});
  RecordProperty("rounds", kRounds);
  RecordProperty("written", static_cast<int>(written.size()));
  RecordProperty("failed", static_cast<int>(failed.size()));
  RecordProperty("killed", static_cast<int>(killed.size()));
  std::printf(
      "rewrites of two files of one folder: %d rounds, %zu written, %zu failed, %zu killed; a write takes %ld us\n",
      kRounds, written.size(), failed.size(), killed.size(), duration);
}

}  // namespace
}  // namespace tesselin

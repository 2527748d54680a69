// A rewrite killed part way leaves the message file whole: exactly the old or the new one.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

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
    // A work file left by the kill stays for the next round to set aside; what was set aside
    // before is cleared, so that the disk does not fill.
    for (const auto& entry : fs::directory_iterator(world.Host("\\V\\FORUM")))
      if (entry.path().filename().string().starts_with("TESSELIN.W0")) fs::remove(entry.path());
  }
  RecordProperty("old", oldSeen);
  RecordProperty("new", newSeen);
}

}  // namespace
}  // namespace tesselin

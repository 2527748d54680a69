#include "platform/write_lock.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/file_error.h"
#include "support/child_process.h"
#include "support/world.h"

namespace tesselin::platform {
namespace {

using testing::World;
namespace fs = std::filesystem;

// Another process waits while the folder is locked, and goes on once it is free: the lock is
// the folder's, whatever file of it each one writes.
TEST(WriteLock, AnotherProcessWaitsForTheFolder) {
  World world;
  world.Write("\\F\\A.SYM", "a");
  world.Write("\\F\\B.M01", "b");
  WriteLock held;
  ASSERT_TRUE(held.Acquire(world.Host("\\F\\A.SYM")));
  EXPECT_EQ(testing::RunInChild([&] {
              WriteLock other;
              if (other.Acquire(world.Host("\\F\\B.M01"), 1)) return 1;
              return LastFileError().kind == FileError::Kind::Busy ? 0 : 2;
            }),
            0);
  // A file of another folder is not held up.
  world.Write("\\G\\C.SYM", "c");
  EXPECT_EQ(testing::RunInChild([&] {
              WriteLock other;
              return other.Acquire(world.Host("\\G\\C.SYM"), 1) ? 0 : 1;
            }),
            0);

  // Released while the other waits: it takes the lock only after the release.
  const fs::path marker = world.Host("\\F\\RELEASED");
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    world.Write("\\F\\RELEASED", "");
    held.Release();
  });
  int status = testing::RunInChild([&] {
    WriteLock other;
    if (!other.Acquire(world.Host("\\F\\B.M01"), 10)) return 1;
    return fs::exists(marker) ? 0 : 2;
  });
  release.join();
  EXPECT_EQ(status, 0);
}

// Within one process the lock is shared, so a writer that holds it may begin another write in
// the same folder; the folder stays locked until the last one lets go.
TEST(WriteLock, IsSharedWithinAProcess) {
  World world;
  world.Write("\\F\\A.SYM", "a");
  auto othersMayLock = [&] {
    return testing::RunInChild([&] {
             WriteLock other;
             return other.Acquire(world.Host("\\F\\A.SYM"), 0) ? 0 : 1;
           }) == 0;
  };
  WriteLock first, second;
  ASSERT_TRUE(first.Acquire(world.Host("\\F\\A.SYM"), 0));
  ASSERT_TRUE(second.Acquire(world.Host("\\F\\NEW.SYM"), 0));
  first.Release();
  EXPECT_FALSE(othersMayLock());
  second.Release();
  EXPECT_TRUE(othersMayLock());
}

// A symbolic link is written by replacing the file it names, in that file's folder: that
// folder is the one locked.
TEST(WriteLock, LocksTheFolderOfTheFileALinkNames) {
  World world;
  world.Write("\\REAL\\A.SYM", "a");
  world.MakeDir("\\F");
  fs::create_symlink(world.Host("\\REAL\\A.SYM"), world.Host("\\F\\A.SYM"));
  WriteLock held;
  ASSERT_TRUE(held.Acquire(world.Host("\\F\\A.SYM")));
  EXPECT_EQ(testing::RunInChild([&] {
              WriteLock other;
              return other.Acquire(world.Host("\\REAL\\B.SYM"), 0) ? 1 : 0;
            }),
            0);
  EXPECT_FALSE(WriteLock().Acquire(world.Host("\\NOWHERE\\A.SYM"), 0));
}

}  // namespace
}  // namespace tesselin::platform

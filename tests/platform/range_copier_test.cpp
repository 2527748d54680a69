#include "platform/range_copier.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/faults.h"
#include "support/failing_calls.h"
#include "support/world.h"

namespace tesselin {
namespace {

namespace fs = std::filesystem;
using platform::faults::Op;
using testing::World;

// Source bytes that show where every piece came from.
std::string Numbered(size_t size) {
  std::string bytes;
  for (size_t i = 0; bytes.size() < size; ++i) bytes += std::to_string(i) + ",";
  bytes.resize(size);
  return bytes;
}

class RangeCopierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source_ = Numbered(3 << 20);
    world_.Write("\\SRC.TXT", source_);
    in_ = ::open(world_.Host("\\SRC.TXT").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(in_, 0);
    target_ = world_.Host("\\NEW.TXT");
  }
  void TearDown() override {
    ::close(in_);
    platform::faults::Clear();
  }

  World world_;
  std::string source_;
  int in_ = -1;
  fs::path target_;
};

TEST_F(RangeCopierTest, WritesRangesAndBytesInTheOrderQueued) {
  std::string expected;
  {
    RangeCopier out(target_, 0640);
    ASSERT_TRUE(out.Create());
    // Many small pieces and a few large ones, in and out of the source's order.
    for (uint64_t at = 0; at < 4000; at += 7) {
      out.Copy(in_, at, at + 7);
      expected += source_.substr(at, 7);
    }
    out.Write("\r\nbetween\r\n");
    expected += "\r\nbetween\r\n";
    out.Copy(in_, 2 << 20, source_.size());
    expected += source_.substr(2 << 20);
    out.Copy(in_, 5, 5);  // nothing
    out.Write("");
    out.Copy(in_, 1, (2 << 20) + 1);
    expected += source_.substr(1, 2 << 20);
    ASSERT_TRUE(out.Finish(false));
    out.Keep();
  }
  EXPECT_TRUE(testing::ReadHost(target_) == expected);
  struct stat st;
  ASSERT_EQ(::stat(target_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// From tmpfs to the test's folder the kernel may refuse to copy: then the bytes go through
// user space, with the same result.
TEST_F(RangeCopierTest, CopiesFromAnotherFileSystem) {
  std::string pattern = (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
                        "rangeXXXXXX";
  int other = ::mkstemp(pattern.data());
  ASSERT_GE(other, 0);
  ASSERT_EQ(::write(other, source_.data(), source_.size()), static_cast<ssize_t>(source_.size()));
  {
    RangeCopier out(target_, 0600);
    ASSERT_TRUE(out.Create());
    out.Copy(other, 10, source_.size());
    out.Copy(other, 0, 10);
    ASSERT_TRUE(out.Finish(false));
    out.Keep();
  }
  ::close(other);
  ::unlink(pattern.c_str());
  EXPECT_TRUE(testing::ReadHost(target_) == source_.substr(10) + source_.substr(0, 10));
}

// Every piece and the flush fail in turn: Finish says so, and no file is left.
TEST_F(RangeCopierTest, AFailedPieceFailsTheWholeFile) {
  // Three pieces and the flush; the probe (n = 0) fails none of them.
  auto copy = [&](testing::Failure& failure) {
    const bool failing = failure.n > 0;
    {
      failure.Arm();
      RangeCopier out(target_, 0600);
      ASSERT_TRUE(out.Create());
      out.Copy(in_, 0, 1 << 20);
      out.Write("bytes");
      out.Copy(in_, 1 << 20, 2 << 20);
      EXPECT_EQ(out.FaultInjected(), failing && failure.n <= 3);
      EXPECT_EQ(out.Finish(false), !failing);
    }
    EXPECT_FALSE(fs::exists(target_));
  };
  testing::ForEachFailingCall(Op::Write, copy, copy);
  {
    RangeCopier out(target_, 0600);
    ASSERT_TRUE(out.Create());
    out.Copy(in_, source_.size() - 5, source_.size() + 5);  // the source ends before the range
    EXPECT_FALSE(out.FaultInjected());
    EXPECT_FALSE(out.Finish(false));
  }
  EXPECT_FALSE(fs::exists(target_));
}

TEST_F(RangeCopierTest, AnAbandonedFileIsRemovedAndAnExistingOneIsNotReplaced) {
  {
    RangeCopier out(target_, 0600);
    ASSERT_TRUE(out.Create());
    for (int i = 0; i < 50; ++i) out.Copy(in_, 0, source_.size());
  }  // gone before the copying is over
  EXPECT_FALSE(fs::exists(target_));
  world_.Write("\\NEW.TXT", "there before");
  {
    RangeCopier out(target_, 0600);
    EXPECT_FALSE(out.Create());
  }
  EXPECT_EQ(world_.Read("\\NEW.TXT"), "there before");
}

}  // namespace
}  // namespace tesselin

// Every writer of the program's files behaves as the one writer does: a new file gets 0666
// less the umask, a read-only file is refused and kept, root keeps another user's owner and
// group, a symbolic link is kept and its target replaced, and a FIFO is refused at once.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "areas/bbs_board.h"
#include "forum/library_titles.h"
#include "forum/upload_list.h"
#include "mail/destination_list.h"
#include "messages/message_file.h"
#include "messages/post_item.h"
#include "messages/told_failure.h"
#include "platform/faults.h"
#include "platform/file_error.h"
#include "support/child_process.h"
#include "support/failing_calls.h"
#include "support/world.h"

namespace tesselin {
namespace {

using platform::faults::Op;
using testing::World;
namespace fs = std::filesystem;

// One row for each kind of file, so that the tests below run the same steps over all of them and a
// new kind needs only a row in Writers().
struct Writer {
  const char* name;
  const char* fileName;                           // in C:\W\ (the bare name, also on the host)
  std::string old;                                // a file of the kind, before the write
  std::function<bool(const std::string&)> write;  // writes the DOS path; true when written
};

// Puts one post at index 0. The tests count on this both to replace the post of an existing file
// and to create a file that is missing.
bool WriteMessage(const std::string& path) {
  PostItem post{"new", "", {"body"}};
  PostBlock block(post);
  return Written(MessageFile(path).RewriteBlock(0, &block));
}

// Each old text holds one item of its kind, and each write puts different content in its place, so
// a comparison with old tells whether the file changed. The position in this list is what the
// child processes report on a failure.
std::vector<Writer> Writers() {
  const std::string message = "SUB:old\r\n/POST\r\n";
  return {
      {"sysop mail", "F.SYM", message, WriteMessage},
      {"meeting-room posts", "F.M01", message, WriteMessage},
      {"personal mail", "MAIL.NEW", message, WriteMessage},
      {"new posts", "SECRET.NEW", message, WriteMessage},
      {"BBS board", "BBS.7", message,
       [](const std::string& path) {
         BbsPost post{7, "new", "key", {"body"}};
         BbsPostBlock block(post);
         // BoardFile builds its path from the folder and the board number and never sees the path
         // given here. If the two differed, the write would go to another file than the one the
         // tests examine.
         EXPECT_EQ(path, BoardFilePath("C:\\W\\", 7));
         return Written(BoardFile("C:\\W\\", 7).RewriteBlock(0, &block));
       }},
      {"upload list", "F.UPL", "LIB:1\r\nDATA:old\r\nFILE:A\r\nTYPE:BIN\r\nKEY:\r\nNOTE:N\r\n",
       [](const std::string& path) {
         UploadItem item{2, "new", "keys", "BODY.LZH", "NOTE.TXT"};
         return Written(UploadList(path).Rewrite(0, &item));
       }},
      {"destination list", "MAIL.MES", "old\r\n",
       [](const std::string& path) { return WriteDestinationFile(path, {"new"}); }},
      {"title file", "F.L05", "old\r\n", [](const std::string& path) { return WriteTitleFile(path, {"new"}); }},
  };
}

std::string DosPath(const Writer& writer) { return std::string("C:\\W\\") + writer.fileName; }

// A folder where nobody may create files.
void OpenFolder(World& world) {
  // Some writes run in a child under another user, who needs to pass through the upper folders
  // (0755) and to create files in this one (0777). The modes are set by chmod because the umask
  // would cut those given at creation.
  world.MakeDir("\\W");
  ::chmod(world.Root().c_str(), 0755);
  ::chmod(world.Host("\\").c_str(), 0755);
  ::chmod(world.Host("\\W").c_str(), 0777);
}

// Gives the permission bits with set-user-ID, set-group-ID and sticky. A file that cannot be
// examined gives 0, which matches none of the modes expected below.
mode_t ModeOf(const fs::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(EveryWriter, ANewFileGetsTheModeLessTheUmask) {
  World world;
  OpenFolder(world);
  const std::vector<Writer> writers = Writers();
  // The umask belongs to the whole process, so it is changed in a child and the other tests keep
  // theirs. With 077, 0666 becomes 0600.
  int status = testing::RunInChild(
      [&] {
        ::umask(077);
        // The exit status carries the result: 0 for success, otherwise the index plus 1, so a
        // failing BBS board at index 4 gives 5.
        for (size_t i = 0; i < writers.size(); ++i)
          if (!writers[i].write(DosPath(writers[i]))) return static_cast<int>(i) + 1;
        return 0;
      },
      true);
  ASSERT_EQ(status, 0) << "the writer that failed, counting from 1";
  for (const Writer& writer : writers) {
    const fs::path host = world.Host(DosPath(writer));
    EXPECT_EQ(ModeOf(host), 0600u) << writer.name;
    struct stat st {};
    ASSERT_EQ(::stat(host.c_str(), &st), 0) << writer.name;
    // Shows that the child really ran as the other user; files made by root would prove less about
    // the folder's permissions.
    EXPECT_EQ(st.st_uid, testing::NobodyUid()) << writer.name;
  }
}

TEST(EveryWriter, AReadOnlyFileIsRefusedAndKept) {
  World world;
  OpenFolder(world);
  const std::vector<Writer> writers = Writers();
  for (const Writer& writer : writers) {
    world.Write(DosPath(writer), writer.old);
    const fs::path host = world.Host(DosPath(writer));
    // The child's user must own the file, so that the missing write bits are the only obstacle.
    // The folder is open to all, so replacing the file by a rename would succeed; the writer has
    // to look at the mode itself. The group -1 leaves the group unchanged.
    ASSERT_EQ(::chown(host.c_str(), testing::NobodyUid(), static_cast<gid_t>(-1)), 0);
    ::chmod(host.c_str(), 0444);
  }
  int status = testing::RunInChild(
      [&] {
        for (size_t i = 0; i < writers.size(); ++i) {
          // Clears the error of the writer before, whose ReadOnly would otherwise pass for this
          // one's.
          platform::SetLastFileError(platform::FileError::Kind::None);
          if (writers[i].write(DosPath(writers[i])) ||
              platform::LastFileError().kind != platform::FileError::Kind::ReadOnly)
            return static_cast<int>(i) + 1;
        }
        return 0;
      },
      true);
  EXPECT_EQ(status, 0) << "the writer that wrote, counting from 1";
  // The administrator may write anything, but a file without write bits is read-only all
  // the same.
  for (const Writer& writer : writers) {
    EXPECT_FALSE(writer.write(DosPath(writer))) << writer.name;
    // Covers both attempts, the one in the child and the one just made.
    EXPECT_EQ(world.Read(DosPath(writer)), writer.old) << writer.name;
    EXPECT_EQ(ModeOf(world.Host(DosPath(writer))), 0444u) << writer.name;
  }
}

TEST(EveryWriter, RootKeepsTheOwnerGroupAndModeOfAnotherUsersFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may write another user's file";
  const passwd* nobody = ::getpwuid(testing::NobodyUid());
  ASSERT_NE(nobody, nullptr);
  World world;
  OpenFolder(world);
  for (const Writer& writer : Writers()) {
    world.Write(DosPath(writer), writer.old);
    const fs::path host = world.Host(DosPath(writer));
    // Owner and group both change, so a replacement file that simply belonged to root would be
    // noticed. The mode 0640 likewise differs from the 0644 a new file gets under the common umask
    // 022.
    ASSERT_EQ(::chown(host.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    ::chmod(host.c_str(), 0640);
    ASSERT_TRUE(writer.write(DosPath(writer))) << writer.name;
    // The owner and mode would also be right if nothing had been written, so the content must have
    // changed too.
    EXPECT_NE(world.Read(DosPath(writer)), writer.old) << writer.name;
    struct stat st {};
    ASSERT_EQ(::stat(host.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, nobody->pw_uid) << writer.name;
    EXPECT_EQ(st.st_gid, nobody->pw_gid) << writer.name;
    EXPECT_EQ(st.st_mode & 07777, 0640u) << writer.name;
  }
}

TEST(EveryWriter, KeepsASymbolicLinkAndReplacesItsTarget) {
  World world;
  world.MakeDir("\\W");
  for (const Writer& writer : Writers()) {
    const std::string real = std::string("\\REAL\\") + writer.fileName;
    world.Write(real, writer.old);
    const fs::path link = world.Host(DosPath(writer));
    // The link is relative and is resolved from the folder it lies in, so ../REAL leads from W to
    // the folder beside it.
    fs::create_symlink(fs::path("..") / "REAL" / writer.fileName, link);
    ASSERT_TRUE(writer.write(DosPath(writer))) << writer.name;
    // A rename onto the link's own name would turn it into a regular file and leave the target
    // with the old text; this check and the next catch both.
    EXPECT_TRUE(fs::is_symlink(link)) << writer.name;
    EXPECT_NE(world.Read(real), writer.old) << writer.name;
    EXPECT_EQ(world.Read(DosPath(writer)), world.Read(real)) << writer.name;
  }
}

TEST(EveryWriter, RefusesAFifoAtOnce) {
  World world;
  world.MakeDir("\\W");
  const std::vector<Writer> writers = Writers();
  for (const Writer& writer : writers) ASSERT_EQ(::mkfifo(world.Host(DosPath(writer)).c_str(), 0666), 0);
  // Opening a FIFO for writing normally waits until someone reads from it. In a child such a wait
  // shows up as a failed status and does not hang the test program.
  int status = testing::RunInChild(
      [&] {
        for (size_t i = 0; i < writers.size(); ++i) {
          platform::SetLastFileError(platform::FileError::Kind::None);
          if (writers[i].write(DosPath(writers[i])) ||
              platform::LastFileError().kind != platform::FileError::Kind::NotRegular)
            return static_cast<int>(i) + 1;
        }
        return 0;
      },
      false, 10);
  EXPECT_EQ(status, 0) << "the writer that did not refuse, counting from 1 (or waited)";
  for (const Writer& writer : writers) {
    struct stat st {};
    // The refusal must also leave the FIFO in place, not put a regular file under its name.
    ASSERT_EQ(::lstat(world.Host(DosPath(writer)).c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << writer.name;
  }
}

// Each writer with its 1st, 2nd, ... write, rename or delete failing: the old file stays
// whole, nothing else is left in the folder, and the failure is reported.
TEST(EveryWriter, AFailedWriteLeavesTheOldFileAndNothingElse) {
  for (const Writer& writer : Writers()) {
    SCOPED_TRACE(writer.name);
    for (Op op : {Op::Write, Op::Rename, Op::Delete}) {
      // A new folder for each operation, so that files left by one series of failures cannot
      // disturb the count in the next.
      World world;
      bool written = false;
      testing::ForEachFailure(
          op,
          [&](testing::Failure& failure) {
            // The old file is restored before the failure is armed, so that the test's own write
            // is neither counted nor made to fail.
            world.Write(DosPath(writer), writer.old);
            failure.Arm();
            written = writer.write(DosPath(writer));
            int files = 0;
            // Counted after failed and successful runs alike: 1 is the file itself, and a leftover
            // replacement would make it 2.
            for ([[maybe_unused]] const auto& f : fs::directory_iterator(world.Host("\\W"))) ++files;
            EXPECT_EQ(files, 1) << "no replacement file is left behind";
            // True when the write ended before reaching the armed call, which means there are no
            // further calls of this kind to fail.
            return !failure.Hit();
          },
          [&](const testing::Failure&) {
            EXPECT_FALSE(written);
            EXPECT_EQ(world.Read(DosPath(writer)), writer.old);
          },
          100);
      // The last run met no failure, so it must have written the new content. This also shows that
      // the earlier refusals came from the injected failures.
      EXPECT_TRUE(written);
      EXPECT_NE(world.Read(DosPath(writer)), writer.old);
    }
  }
}

}  // namespace
}  // namespace tesselin

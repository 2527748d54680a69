/*
 * Exercises reading of DOS text files by chunk, in bulk and by line, opening of regular files,
 * translated writing, and replacement of a file through a temporary one. A test puts bytes in a
 * World, runs the class under test on a DOS path, then compares results, host modes and folder
 * listings. The reason for a failure travels apart from the return value, through LastFileError,
 * so it is read straight after the failing call. Checks that need another user, a time limit or a
 * kill run in a child process. Tests that change the umask or the switch for unnamed temporary
 * files put them back.
 */
#include "platform/text_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

#include "platform/dos_fs.h"
#include "platform/faults.h"
#include "support/child_process.h"
#include "support/failing_calls.h"
#include "support/world.h"

namespace tesselin::platform {
namespace {

using testing::World;

// Collects what ReadChunk yields until it returns false. One string is filled again on each call,
// so the list keeps copies. An empty file gives an empty list, not one empty chunk.
std::vector<std::string> Chunks(const World& world, std::string_view bytes) {
  world.Write("\\IN.TXT", bytes);
  ChunkReader reader;
  EXPECT_EQ(reader.Open("C:\\IN.TXT"), OpenResult::Ok);
  std::vector<std::string> chunks;
  std::string chunk;
  while (reader.ReadChunk(chunk)) chunks.push_back(chunk);
  return chunks;
}

// The limit counts the line feed that CR LF becomes. 200 x and a line end come out as 127 x, then
// 73 x with the line feed; 127 x fill a chunk on their own, so their line feed arrives alone in a
// second one. The NUL case gives its lengths, 5 in and 4 out, because a plain literal would end at
// the NUL. The Ctrl-Z literal is split because the a and f of the next word are hex digits and
// would join the escape.
TEST(ChunkReader, ReadsTextModeChunksOfAtMost127Bytes) {
  World world;
  struct Case {
    std::string in;
    std::vector<std::string> out;
  } cases[] = {
      {"A\r\nB\n", {"A\n", "B\n"}},
      {"A\rB\r\n", {"A\rB\n"}},  // a lone CR stays
      {"last", {"last"}},
      {std::string(200, 'x') + "\r\n", {std::string(127, 'x'), std::string(73, 'x') + "\n"}},
      {std::string(127, 'x') + "\r\n", {std::string(127, 'x'), "\n"}},
      {"A\r\n\x1a"
       "after",
       {"A\n"}},  // Ctrl-Z ends a text file
      {std::string("N\0L\r\n", 5), {std::string("N\0L\n", 4)}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Chunks(world, c.in), c.out) << c.in;
}

TEST(ChunkReader, CrLfAcrossTheBufferEdgeIsOneLineFeed) {
  World world;
  std::string big;
  while (big.size() < 64 * 1024 - 1) big += std::string(99, 'a') + "\r\n";
  // The cut falls inside a run of letters: 648 lines of 101 bytes take 65448, which leaves 87
  // letters and no stray CR. The CR added next sits at offset 65535, the last of the first 64 KiB,
  // and its LF at 65536.
  big.resize(64 * 1024 - 1);
  big += "\r\nz";
  auto chunks = Chunks(world, big);
  ASSERT_GE(chunks.size(), 2u);
  EXPECT_EQ(chunks[chunks.size() - 2].back(), '\n');
  EXPECT_EQ(chunks.back(), "z");
  for (const auto& c : chunks) EXPECT_EQ(c.find('\r'), std::string::npos);
}

// Reading the rest in bulk gives the same text as reading it chunk by chunk, wherever the
// bulk read starts: CR LF across the buffer edge, lone CRs and LFs, and Ctrl-Z included.
TEST(ChunkReader, BulkReadGivesWhatTheChunksGive) {
  World world;
  // The fixed seed makes the same files on each run, so a failure can be repeated.
  std::mt19937 random(7);
  const char alphabet[] = {'a', 'b', '\r', '\n', '\r', '\n', 'c', '\x1a'};
  for (size_t size : {0ul, 1ul, 200ul, 65535ul, 65536ul, 65537ul, 200000ul}) {
    for (int round = 0; round < 4; ++round) {
      std::string bytes(size, 'x');
      // Index 7 is the Ctrl-Z. Round 0 draws from the first seven only, so its text runs to the
      // end of the file; later rounds draw a Ctrl-Z about once in eight bytes and mostly test an
      // early end.
      for (char& c : bytes) c = alphabet[random() % (round == 0 ? 7 : 8)];
      // Puts a CR LF pair across offset 65536, whatever was drawn. 65537 is the smallest size for
      // which the second index exists.
      if (size > 65536) bytes[65535] = '\r', bytes[65536] = '\n';
      world.Write("\\IN.TXT", bytes);
      std::string expected, chunk;
      ChunkReader whole;
      ASSERT_EQ(whole.Open("C:\\IN.TXT"), OpenResult::Ok);
      while (whole.ReadChunk(chunk)) expected += chunk;
      // If the text ends before the wanted number of chunks, ReadBulk is called on a reader that
      // is already at its end, and must add nothing.
      for (int chunksFirst : {0, 1, 5}) {
        ChunkReader reader;
        ASSERT_EQ(reader.Open("C:\\IN.TXT"), OpenResult::Ok);
        std::string got;
        for (int k = 0; k < chunksFirst && reader.ReadChunk(chunk); ++k) got += chunk;
        while (reader.ReadBulk(chunk)) got += chunk;
        EXPECT_EQ(got, expected) << size << " " << round << " " << chunksFirst;
      }
    }
  }
}

TEST(ChunkReader, TellsMissingFromUnreadable) {
  World world;
  world.MakeDir("\\DIR");
  ChunkReader reader;
  EXPECT_EQ(reader.Open("C:\\NONE.TXT"), OpenResult::Missing);
  EXPECT_EQ(reader.Open("C:\\DIR"), OpenResult::Unreadable);
  world.Write("\\LOCKED.TXT", "x");
  const std::filesystem::path locked = world.Host("\\LOCKED.TXT");
  ::chmod(locked.c_str(), 0);
  // Lets the other user reach the file: the folders from its own up to and including the world's
  // root get 0755. Without that the refusal could come from a folder and would prove nothing about
  // the file's own mode.
  for (auto dir = locked.parent_path(); dir != world.Root().parent_path(); dir = dir.parent_path())
    ::chmod(dir.c_str(), 0755);
  // As nobody, since root reads any file.
  int status = testing::RunInChild(
      [&reader] { return reader.Open("C:\\LOCKED.TXT") == OpenResult::Unreadable ? 0 : 1; }, true);
  EXPECT_EQ(status, 0);
}

// Two empty lines stand between A and B, one ended by CR LF and one by LF; neither is returned.
// The lower-case path must find the file created in upper case.
TEST(ChunkReader, ReadLineSkipsEmptyChunks) {
  World world;
  world.Write("\\IN.TXT", "A\r\n\r\n\nB");
  ChunkReader reader;
  ASSERT_EQ(reader.Open("C:\\in.txt"), OpenResult::Ok);
  std::string line;
  std::vector<std::string> lines;
  while (reader.ReadLine(line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"A", "B"}));
}

// What OpenRegularFile makes of each thing a path can lead to. Played by nobody, for whom a
// file without read permission is refused, and bounded in time: a FIFO must not make it wait.
TEST(OpenRegularFile, OpensRegularFilesOnlyAndNeverWaits) {
  World world;
  world.Write("\\FILE.TXT", "12345");
  world.Write("\\LOCKED.TXT", "x");
  ::chmod(world.Host("\\LOCKED.TXT").c_str(), 0);
  world.MakeDir("\\DIR");
  ASSERT_EQ(::mkfifo(world.Host("\\PIPE.DAT").c_str(), 0666), 0);
  std::filesystem::create_symlink(world.Host("\\GONE.TXT"), world.Host("\\LINK.TXT"));
  ::chmod(world.Root().c_str(), 0755);
  ::chmod(world.Host("\\").c_str(), 0755);
  using Kind = FileError::Kind;
  // A dangling link and a path through a file both count as Missing, though the second gives
  // ENOTDIR. A wrong file type or a NUL is refused with code 0, as no system error lies behind it.
  // The NUL case begins with the name of a file that exists, so cutting the path at the NUL would
  // open it and fail the case.
  const struct Case {
    std::string path;
    OpenResult result;
    Kind kind;
    int code;
  } cases[] = {
      {world.Host("\\FILE.TXT"), OpenResult::Ok, Kind::None, 0},
      {world.Host("\\NONE.TXT"), OpenResult::Missing, Kind::System, ENOENT},
      {world.Host("\\LINK.TXT"), OpenResult::Missing, Kind::System, ENOENT},
      {world.Host("\\FILE.TXT") / "IN.TXT", OpenResult::Missing, Kind::System, ENOTDIR},  // its folder is a file
      {world.Host("\\DIR"), OpenResult::Unreadable, Kind::NotRegular, 0},
      {world.Host("\\PIPE.DAT"), OpenResult::Unreadable, Kind::NotRegular, 0},
      {"/dev/null", OpenResult::Unreadable, Kind::NotRegular, 0},
      {world.Host("\\LOCKED.TXT"), OpenResult::Unreadable, Kind::System, EACCES},
      {world.Host("\\FILE.TXT").string() + std::string("\0x", 2), OpenResult::Unreadable, Kind::NulInPath, 0},
  };
  int status = testing::RunInChild(
      [&cases] {
        int number = 0;
        for (const Case& c : cases) {
          ++number;
          // Clears what the case before left, so that an old error cannot be taken for this one's.
          SetLastFileError(Kind::None);
          OpenedFile file = OpenRegularFile(c.path);
          bool ok = file.result == c.result && LastFileError().kind == c.kind && LastFileError().code == c.code;
          if (c.result == OpenResult::Ok) {
            char bytes[8] = {};
            // The array is zeroed and longer than the 5 bytes read, so it ends in a NUL and
            // compares as a string. The descriptor must also come back in blocking mode and set to
            // close on exec.
            ok = ok && file.size == 5 && ::read(file.fd, bytes, sizeof bytes) == 5 && bytes == std::string("12345") &&
                 (::fcntl(file.fd, F_GETFL) & O_NONBLOCK) == 0 && (::fcntl(file.fd, F_GETFD) & FD_CLOEXEC) != 0;
            ::close(file.fd);
          } else {
            ok = ok && file.fd == -1;
          }
          if (!ok) {
            std::fprintf(stderr, "%s: result %d, error %s\n", c.path.c_str(), static_cast<int>(file.result),
                         Describe(LastFileError()).c_str());
            return number;
          }
        }
        return 0;
      },
      true, 10);
  EXPECT_EQ(status, 0) << "the case that failed, counting from 1";
}

TEST(TextWriter, WritesCrLfAndReportsInjectedFailures) {
  World world;
  TextWriter writer;
  ASSERT_TRUE(writer.Open("C:\\OUT.TXT", WriteMode::Truncate));
  // Write turns LF into CR LF, WriteLine adds a CR LF, and WriteBytes passes its LF unchanged,
  // which explains the bare LF at the end of the expected bytes.
  EXPECT_TRUE(writer.Write("A\nB"));
  EXPECT_TRUE(writer.WriteLine(""));
  EXPECT_TRUE(writer.WriteBytes("\n"));
  EXPECT_TRUE(writer.Close());
  EXPECT_EQ(world.Read("\\OUT.TXT"), "A\r\nB\r\n\n");

  ASSERT_TRUE(writer.Open("C:\\OUT.TXT", WriteMode::Append));
  // C is the first write and passes, D is the second and fails. The failure sticks: E and Close
  // report it too.
  faults::FailNth(faults::Op::Write, 2);
  EXPECT_TRUE(writer.Write("C"));
  EXPECT_FALSE(writer.Write("D"));
  EXPECT_FALSE(writer.Write("E"));
  EXPECT_FALSE(writer.Close());
  EXPECT_FALSE(writer.Open("C:\\OUT.TXT", WriteMode::CreateNew));
}

TEST(FileReplacement, OldFileStaysUntilTheNewOneIsComplete) {
  World world;
  world.Write("\\S.DAT", "old");
  ::chmod(world.Host("\\S.DAT").c_str(), 0640);
  // The replacement is local to the attempt, so it is destroyed, and its temporary file with it,
  // before the second callback looks at the folder. The last attempt meets no failure and commits,
  // which is why the text expected after the rename test is this one.
  testing::ForEachFailure(
      faults::Op::Write,
      [](testing::Failure& failure) {
        failure.Arm();
        FileReplacement file;
        return file.Begin("C:\\s.dat") && file.WriteLine("new") && file.WriteLine("text") && file.Commit();
      },
      [&](const testing::Failure&) {
        EXPECT_EQ(world.Read("\\S.DAT"), "old");
        EXPECT_EQ(Dos().Find("C:\\*.*").size(), 1u) << "temporary file left";
      });
  faults::FailNth(faults::Op::Rename, 1);
  {
    FileReplacement file;
    EXPECT_TRUE(file.Begin("C:\\S.DAT") && file.Write("x"));
    EXPECT_FALSE(file.Commit());
  }
  EXPECT_EQ(world.Read("\\S.DAT"), "new\r\ntext\r\n");
  EXPECT_EQ(Dos().Find("C:\\*.*").size(), 1u);
  struct stat st;
  ::stat(world.Host("\\S.DAT").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(FileReplacement, WritesThroughSymbolicLinksAndRefusesFolders) {
  World world;
  world.Write("\\REAL\\S.DAT", "old");
  std::filesystem::create_symlink(world.Host("\\REAL\\S.DAT"), world.Host("\\LINK.DAT"));
  FileReplacement file;
  // The replacement lands on the file the link names. A rename over the link itself would turn it
  // into a plain file and leave the old bytes in REAL.
  ASSERT_TRUE(file.Begin("C:\\LINK.DAT"));
  ASSERT_TRUE(file.Write("new") && file.Commit());
  EXPECT_TRUE(std::filesystem::is_symlink(world.Host("\\LINK.DAT")));
  EXPECT_EQ(world.Read("\\REAL\\S.DAT"), "new");
  world.MakeDir("\\DIR.DAT");
  EXPECT_FALSE(file.Begin("C:\\DIR.DAT"));
}

// Gives 07777 when stat fails, a mode no test here expects, so a missing file fails the
// comparison.
unsigned ModeOf(const std::filesystem::path& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 07777;
}

// Runs one whole save and stops at the first step that fails; an uncommitted replacement is
// destroyed on return.
bool Replace(std::string_view dosPath, std::string_view text) {
  FileReplacement file;
  return file.Begin(dosPath) && file.Write(text) && file.Commit();
}

TEST(FileReplacement, NewFilesFollowTheUmaskAndOldOnesKeepTheirMode) {
  World world;
  // The umask belongs to the whole process. New files get 0666 less the masked bits: 077 gives
  // 0600 and 022 gives 0644. The last save runs under 077 over a file set to 0664, which would
  // become 0600 if the umask counted for existing files.
  const mode_t saved = ::umask(077);
  EXPECT_EQ(CurrentUmask(), 077u);
  ASSERT_TRUE(Replace("C:\\PRIVATE.INI", "x"));
  EXPECT_EQ(ModeOf(world.Host("\\PRIVATE.INI")), 0600u);
  ::umask(022);
  ASSERT_TRUE(Replace("C:\\SHARED.INI", "x"));
  EXPECT_EQ(ModeOf(world.Host("\\SHARED.INI")), 0644u);
  ::chmod(world.Host("\\SHARED.INI").c_str(), 0664);
  ::umask(077);
  ASSERT_TRUE(Replace("C:\\SHARED.INI", "y"));
  EXPECT_EQ(ModeOf(world.Host("\\SHARED.INI")), 0664u);
  ::umask(saved);
}

TEST(FileReplacement, ReadOnlyFilesAreNotReplaced) {
  World world;
  world.Write("\\RO.DAT", "old");
  ::chmod(world.Host("\\RO.DAT").c_str(), 0444);
  FileReplacement file;
  EXPECT_FALSE(file.Begin("C:\\RO.DAT"));
  EXPECT_EQ(LastFileError().kind, FileError::Kind::ReadOnly);
  EXPECT_EQ(Describe(LastFileError()), "it is read-only");
  TextWriter writer;
  EXPECT_FALSE(writer.Open("C:\\RO.DAT", WriteMode::Truncate));
  EXPECT_EQ(world.Read("\\RO.DAT"), "old");

  // A user who may not write the file, in a folder where anybody may create files: the
  // rename would replace it all the same.
  ::chmod(world.Root().c_str(), 0755);
  ::chmod(world.Host("\\").c_str(), 0777);
  ::chmod(world.Host("\\RO.DAT").c_str(), 0644);
  // Exit codes 1 to 4 tell which step went wrong. The last step shows that the refusals came from
  // the file's mode and not from the folder.
  int status = testing::RunInChild(
      [] {
        FileReplacement other;
        if (other.Begin("C:\\RO.DAT")) return 1;
        if (LastFileError().kind != FileError::Kind::ReadOnly) return 2;
        TextWriter append;
        if (append.Open("C:\\RO.DAT", WriteMode::Append)) return 3;
        return Replace("C:\\NEW.DAT", "mine") ? 0 : 4;  // the folder itself is writable
      },
      true);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(world.Read("\\RO.DAT"), "old");
  EXPECT_EQ(world.Read("\\NEW.DAT"), "mine");
}

// A FIFO or a device in a file's place is refused at once: a FIFO would wait for a writer
// for ever, /dev/zero would never end. The child is bounded in time.
TEST(TextFiles, OnlyRegularFilesAreReadOrWritten) {
  World world;
  ASSERT_EQ(::mkfifo(world.Host("\\PIPE.DAT").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", world.Host("\\ZERO.DAT"));
  int status = testing::RunInChild(
      [] {
        for (const char* path : {"C:\\PIPE.DAT", "C:\\ZERO.DAT"}) {
          ChunkReader reader;
          if (reader.Open(path) != OpenResult::Unreadable) return 1;
          if (Describe(LastFileError()) != "not a regular file") return 2;
          for (WriteMode mode : {WriteMode::Truncate, WriteMode::Append}) {
            TextWriter writer;
            if (writer.Open(path, mode)) return 3;
            if (LastFileError().kind != FileError::Kind::NotRegular) return 4;
          }
          FileReplacement file;
          if (file.Begin(path) || LastFileError().kind != FileError::Kind::NotRegular) return 5;
        }
        return 0;
      },
      false, 10);
  EXPECT_EQ(status, 0);
}

TEST(TextFiles, PathsWithANulAreRefused) {
  World world;
  world.Write("\\A.DAT", "old");
  // The length of 13 is 8 bytes up to A.DAT, the NUL, and 4 for .TBL. Taken as a C string the path
  // would reach the existing A.DAT, so the old bytes checked at the end show that it was neither
  // truncated nor replaced.
  const std::string path("C:\\A.DAT\0.TBL", 13);
  EXPECT_EQ(Dos().Resolve(path), std::nullopt);
  EXPECT_EQ(LastFileError().kind, FileError::Kind::NulInPath);
  ChunkReader reader;
  EXPECT_EQ(reader.Open(path), OpenResult::Unreadable);
  TextWriter writer;
  EXPECT_FALSE(writer.Open(path, WriteMode::Truncate));
  FileReplacement file;
  EXPECT_FALSE(file.Begin(path));
  EXPECT_FALSE(file.BeginHost(world.Host("\\A.DAT").string() + std::string("\0x", 2)));
  EXPECT_EQ(world.Read("\\A.DAT"), "old");
  EXPECT_EQ(Dos().Find("C:\\*.*").size(), 1u);
}

// A directory iterator gives names in no fixed order; sorting lets them be compared as lists.
std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(folder)) names.push_back(item.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Starts a replacement of the file in a child, which writes part of it; the child is then
// killed. Returns the names in the folder after the kill.
std::vector<std::string> KillSavePartWay(const World& world) {
  int ready[2];
  EXPECT_EQ(::pipe(ready), 0);
  // Empties the stdio buffers, so the child starts without a copy of pending output.
  std::fflush(nullptr);
  pid_t child = ::fork();
  if (child == 0) {
    FileReplacement file;
    bool begun = file.Begin("C:\\S.DAT") && file.Write(std::string(1 << 20, 'n'));
    file.Writer().Sync();
    // Sent only after the write and the sync, so the kill cannot come too early. The child then
    // pauses with the replacement still open, and SIGKILL ends it without running the destructor.
    char byte = begun ? 'y' : 'n';
    if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
    ::pause();
    ::_exit(0);
  }
  char byte = 0;
  EXPECT_EQ(::read(ready[0], &byte, 1), 1);
  EXPECT_EQ(byte, 'y');
  ::kill(child, SIGKILL);
  // Reaps the child before the folder is listed, so its process id no longer belongs to a process
  // when the next save runs.
  int status;
  ::waitpid(child, &status, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  return FolderNames(world.Host("\\"));
}

TEST(FileReplacement, AKilledSaveLeavesNoTemporaryFileBehind) {
  World world;
  world.Write("\\S.DAT", "old");
  // Where the file system has unnamed temporary files, the kill leaves nothing at all.
  std::vector<std::string> afterKill = KillSavePartWay(world);
  EXPECT_EQ(world.Read("\\S.DAT"), "old");
  ASSERT_TRUE(Replace("C:\\S.DAT", "new"));
  EXPECT_EQ(FolderNames(world.Host("\\")), std::vector<std::string>{"S.DAT"});

  // With named temporary files the next save of the same file removes what the killed one
  // left, and nothing else.
  FileReplacement::AllowUnnamedTemporary(false);
  afterKill = KillSavePartWay(world);
  EXPECT_EQ(afterKill.size(), 2u);
  // Four names the next save must leave alone. The first is built with the id of this test's
  // parent process, which is still running; the second has no program or host part; the third
  // belongs to T.DAT; the fourth names another host. 999999999 is above the highest process id
  // Linux gives out, so no living process explains why the last two stay.
  const std::string alive = TemporaryName("S.DAT", ::getppid(), 0);
  const std::string oldStyle = ".S.DAT.4242-0.tmp";
  const std::string otherFile = TemporaryName("T.DAT", 999999999, 0);
  const std::string otherHost = ".S.DAT.tesselin-999999999-0@elsewhere.tmp";
  for (const std::string& name : {alive, oldStyle, otherFile, otherHost}) world.Write("\\" + name, "keep");
  ASSERT_TRUE(Replace("C:\\S.DAT", "newer"));
  // The switch is static and outlasts this test, so it goes back on before the checks.
  FileReplacement::AllowUnnamedTemporary(true);
  std::vector<std::string> expected = {alive, oldStyle, otherFile, otherHost, "S.DAT"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FolderNames(world.Host("\\")), expected);
  EXPECT_EQ(world.Read("\\S.DAT"), "newer");
}

}  // namespace
}  // namespace tesselin::platform

/*
 * Reads and writes a settings file through ProfileFile and compares its raw bytes on the host
 * before and after. Reading has to turn a missing, damaged or unreadable file into defaults, while
 * writing has to change one key and keep every other line. Failed writes are forced through
 * injected faults, permissions and a file in the folder's place, and each must leave the old
 * contents standing.
 */
#include "platform/profile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "platform/faults.h"
#include "platform/file_error.h"
#include "support/child_process.h"
#include "support/failing_calls.h"
#include "support/world.h"

namespace tesselin::platform {
namespace {
namespace fs = std::filesystem;

using testing::ReadHost;

void WriteHost(const fs::path& path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

class ProfileTest : public ::testing::Test {
 protected:
  // The order of these three fields matters: path is built from world, and profile from path.
  testing::World world;
  fs::path path = world.Root() / "config" / "tesselin" / "TESSELIN.INI";
  ProfileFile profile{path};
};

TEST_F(ProfileTest, MissingFileReadsDefaults) {
  EXPECT_EQ(profile.GetInt("WINDOW", "SET", 0), 0);
  EXPECT_EQ(profile.GetInt("EDIT", "LEN", 5), 5);
  EXPECT_EQ(profile.GetString("FILE", "TABLE", "*.TBL"), "*.TBL");
  EXPECT_TRUE(profile.Keys("DRIVES").empty());
  // Reading must not create the file; only a write does.
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(ProfileTest, SectionsAndKeysIgnoreCaseAndBlanks) {
  WriteHost(path, "; a note\r\n[edit]\r\n  len = 80 \r\nFont=\r\n[ File ]\r\ntable=C:\\V\\ME.TBL\r\n");
  EXPECT_EQ(profile.GetInt("EDIT", "LEN", 0), 80);
  // A key with nothing after the equals sign is present with an empty value, which differs from a
  // missing key.
  EXPECT_EQ(profile.Get("EDIT", "FONT"), "");
  EXPECT_EQ(profile.GetString("FILE", "TABLE", "*.TBL"), "C:\\V\\ME.TBL");
  // LEN stands under [edit] only; a key is not looked for in other sections.
  EXPECT_EQ(profile.GetString("FILE", "LEN", "none"), "none");
}

TEST_F(ProfileTest, IntegersComeFromLeadingDigits) {
  // The default is for a missing key only: "px12", "-5" and an empty value are present but have no
  // leading digit, so they give 0, not 7. A number too large stops at 2147483647.
  WriteHost(path, "[W]\nA=12px\nB=px12\nC=-5\nD=\nE=99999999999999\n");
  EXPECT_EQ(profile.GetInt("W", "A", 7), 12);
  EXPECT_EQ(profile.GetInt("W", "B", 7), 0);
  EXPECT_EQ(profile.GetInt("W", "C", 7), 0);
  EXPECT_EQ(profile.GetInt("W", "D", 7), 0);
  EXPECT_EQ(profile.GetInt("W", "E", 7), 2147483647);
  EXPECT_EQ(profile.GetInt("W", "F", 7), 7);
}

TEST_F(ProfileTest, SignedIntegersTakeTheMinusThatWriteIntWrites) {
  ASSERT_TRUE(profile.WriteInt("WINDOW", "LEFT", -40));
  EXPECT_EQ(profile.Get("WINDOW", "LEFT"), "-40");
  EXPECT_EQ(profile.GetSignedInt("WINDOW", "LEFT", 7), -40);
  EXPECT_EQ(profile.GetInt("WINDOW", "LEFT", 7), 0) << "other keys keep the leading-digit rule";
  // One leading minus is taken and no plus, so "--3" and "+4" give 0. The lower limit is
  // -2147483647, the mirror of the upper one, not the smallest int.
  WriteHost(path, "[W]\nA=-12px\nB=-\nC=--3\nD=+4\nE=15\nF=-99999999999999\n");
  EXPECT_EQ(profile.GetSignedInt("W", "A", 7), -12);
  EXPECT_EQ(profile.GetSignedInt("W", "B", 7), 0);
  EXPECT_EQ(profile.GetSignedInt("W", "C", 7), 0);
  EXPECT_EQ(profile.GetSignedInt("W", "D", 7), 0);
  EXPECT_EQ(profile.GetSignedInt("W", "E", 7), 15);
  EXPECT_EQ(profile.GetSignedInt("W", "F", 7), -2147483647);
  EXPECT_EQ(profile.GetSignedInt("W", "G", 7), 7);
}

TEST_F(ProfileTest, StringsAreCutTo259Bytes) {
  std::string longValue(400, 'x');
  WriteHost(path, "[FILE]\r\nTABLE=" + longValue + "\r\n");
  // The limit applies to reading; the file itself holds all 400 bytes.
  EXPECT_EQ(profile.GetString("FILE", "TABLE", ""), std::string(259, 'x'));
}

TEST_F(ProfileTest, GarbageReadsDefaults) {
  std::string garbage;
  // As 37 is odd, the bytes run through all 256 values, including NUL, line ends, brackets and the
  // equals sign.
  for (int i = 0; i < 5000; ++i) garbage += static_cast<char>((i * 37) % 256);
  WriteHost(path, garbage);
  EXPECT_EQ(profile.GetInt("EDIT", "LEN", 0), 0);
  EXPECT_EQ(profile.GetString("FILE", "TABLE", "*.TBL"), "*.TBL");
  fs::remove(path);
  fs::create_directories(path);  // a folder where the file should be
  EXPECT_EQ(profile.GetString("FILE", "TABLE", "*.TBL"), "*.TBL");
  EXPECT_FALSE(profile.WriteString("FILE", "TABLE", "C:\\A.TBL"));
}

TEST_F(ProfileTest, WritesKeepEveryOtherLine) {
  const std::string before = "; kept\r\n[WINDOW]\r\nSET=1\r\nleft=10\r\n\r\n[Other]\nodd line\tno equals\n";
  struct Case {
    const char* section;
    const char* key;
    const char* value;
    std::string after;
  } cases[] = {
      {"WINDOW", "LEFT", "25", "; kept\r\n[WINDOW]\r\nSET=1\r\nleft=25\r\n\r\n[Other]\nodd line\tno equals\n"},
      {"window", "TOP", "7", "; kept\r\n[WINDOW]\r\nSET=1\r\nleft=10\r\nTOP=7\r\n\r\n[Other]\nodd line\tno equals\n"},
      {"EDIT", "LEN", "72", before + "\r\n[EDIT]\r\nLEN=72\r\n"},
      {"OTHER", "X", "a\r\nB=injected",
       "; kept\r\n[WINDOW]\r\nSET=1\r\nleft=10\r\n\r\n[Other]\nodd line\tno equals\nX=a\r\n"},
  };
  // Each case starts again from the same text. A changed key keeps its old spelling ("left"), a
  // new key goes below the last filled line of its section, before the blank one, and a new
  // section goes to the end after a blank line. A value is cut at its first line break, or
  // "B=injected" would become a key of its own.
  for (const Case& c : cases) {
    WriteHost(path, before);
    ASSERT_TRUE(profile.WriteString(c.section, c.key, c.value)) << c.key;
    EXPECT_EQ(ReadHost(path), c.after) << c.key;
  }
}

TEST_F(ProfileTest, FirstWriteCreatesFolderAndFile) {
  ASSERT_TRUE(profile.WriteInt("EDIT", "LEN", 72));
  ASSERT_TRUE(profile.WriteString("FILE", "TABLE", "C:\\V\\ME.TBL"));
  EXPECT_EQ(ReadHost(path), "[EDIT]\r\nLEN=72\r\n\r\n[FILE]\r\nTABLE=C:\\V\\ME.TBL\r\n");
}

TEST_F(ProfileTest, LastLineWithoutLineEnd) {
  WriteHost(path, "[EDIT]\r\nLEN=10");
  ASSERT_TRUE(profile.WriteInt("EDIT", "FONT", 1));
  // The old last line is given a line end first; otherwise the new key would run on from "LEN=10".
  EXPECT_EQ(ReadHost(path), "[EDIT]\r\nLEN=10\r\nFONT=1\r\n");
  WriteHost(path, "[EDIT]\r\nLEN=10");
  ASSERT_TRUE(profile.WriteInt("EDIT", "LEN", 72));
  // Replacing the value leaves the line as it was, without a line end.
  EXPECT_EQ(ReadHost(path), "[EDIT]\r\nLEN=72");
}

TEST_F(ProfileTest, FailedWriteLeavesTheOldFile) {
  const std::string before = "[EDIT]\r\nLEN=10\r\n";
  for (auto op : {faults::Op::Write, faults::Op::Rename}) {
    testing::ForEachFailure(
        op,
        [&](testing::Failure& failure) {
          WriteHost(path, before);
          // Arming comes after the old file is put back, so the failure strikes the profile's
          // write and not the preparation. The new value checked after the loop shows that the
          // last run got through.
          failure.Arm();
          return profile.WriteInt("EDIT", "LEN", 72);
        },
        [&](const testing::Failure&) { EXPECT_EQ(ReadHost(path), before); }, 20);
    EXPECT_EQ(ReadHost(path), "[EDIT]\r\nLEN=72\r\n");
  }
  size_t files = 0;
  for ([[maybe_unused]] auto& entry : fs::directory_iterator(path.parent_path())) ++files;
  EXPECT_EQ(files, 1u);  // no temporary file left behind
}

// A settings file the user may not read is neither read nor replaced (with its unknown
// lines lost). Run by an ordinary user: root reads every file.
TEST_F(ProfileTest, UnreadableFileIsNotReplaced) {
  WriteHost(path, "[EDIT]\r\nLEN=10\r\n[OTHER]\r\nKEEP=1\r\n");
  // The folders open to the user, the file to its owner's writes only.
  for (fs::path dir = path.parent_path(); dir != world.Root().parent_path(); dir = dir.parent_path())
    ::chmod(dir.c_str(), 0777);
  // The file may be written but not read. The open folder would allow a replacement, so the
  // refusal has to come from the failed read.
  fs::permissions(path, fs::perms::owner_write | fs::perms::others_write);
  // A failed expectation in a child process would not reach this one, so the child answers with
  // its exit status: 1 for a wrong read, 2 for a write that went through.
  int status = testing::RunInChild(
      [this] {
        if (profile.GetInt("EDIT", "LEN", 5) != 5) return 1;
        if (profile.WriteInt("EDIT", "LEN", 72)) return 2;
        return 0;
      },
      true);
  EXPECT_EQ(status, 0);
  // Reading is allowed again so that the contents can be compared.
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadHost(path), "[EDIT]\r\nLEN=10\r\n[OTHER]\r\nKEEP=1\r\n");
}

// A settings folder that is a file: no settings file is there, so every key takes its
// default; a write fails with the system's reason and leaves the file in the folder's place.
TEST_F(ProfileTest, AFolderThatIsAFileHoldsNoSettings) {
  WriteHost(path.parent_path(), "not a folder");
  EXPECT_EQ(profile.GetInt("EDIT", "LEN", 5), 5);
  EXPECT_EQ(profile.Get("FILE", "TABLE"), std::nullopt);
  EXPECT_FALSE(profile.WriteInt("EDIT", "LEN", 72));
  EXPECT_EQ(LastFileError().kind, FileError::Kind::System);
  EXPECT_EQ(LastFileError().code, ENOTDIR);
  EXPECT_EQ(ReadHost(path.parent_path()), "not a folder");
}

TEST_F(ProfileTest, DoubleByteSectionsAndKeysMatchByTheirBytes) {
  // ア is 83 41 and ヂ 83 61: folding second bytes as letters would make them one name.
  const std::string a = "\x83\x41", di = "\x83\x61";
  WriteHost(path, "[" + a + "]\r\n" + a + "=1\r\n" + di + "=2\r\nk" + a + "=3\r\n[" + di + "]\r\n" + a + "=4\r\n");
  EXPECT_EQ(profile.GetInt(a, a, 0), 1);
  EXPECT_EQ(profile.GetInt(a, di, 0), 2);
  EXPECT_EQ(profile.GetInt(a, "K" + a, 0), 3) << "single-byte letters still match without regard to case";
  EXPECT_EQ(profile.GetInt(di, a, 0), 4);
  EXPECT_EQ(profile.GetInt(di, di, 0), 0);
  // The section has only the other key so far. A match that folded second bytes would overwrite
  // that one, or the key of the same name in the first section.
  ASSERT_TRUE(profile.WriteInt(di, di, 5));
  EXPECT_EQ(profile.GetInt(a, di, 0), 2);
  EXPECT_EQ(profile.GetInt(di, di, 0), 5);
  EXPECT_EQ(profile.GetInt(di, a, 0), 4);
}

TEST_F(ProfileTest, WriteKeepsPermissions) {
  WriteHost(path, "[EDIT]\r\nLEN=10\r\n");
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(profile.WriteInt("EDIT", "LEN", 72));
  // A write ends in a rename, so the file is a new one and must be given the old one's
  // permissions.
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace tesselin::platform

/*
 * Takes a stamp of a file, changes the file in one way at a time and asks whether the stamp still
 * holds. The hash inside the stamp is then checked by itself, and against StampHash, which must
 * reach the same value from pieces of any tested size.
 */
#include "platform/file_stamp.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/world.h"

namespace tesselin::platform {
namespace {

namespace fs = std::filesystem;

// The temporary stream closes at the end of the statement, so the bytes are in the file before a
// stamp is taken.
void Put(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

TEST(FileStamp, TellsEveryKindOfChange) {
  testing::World world;
  fs::path file = world.Root() / "A.DAT";
  Put(file, "one\r\n");
  FileStamp stamp = StampOf(file, true);
  ASSERT_TRUE(stamp.exists);
  ASSERT_TRUE(stamp.hashed);
  EXPECT_TRUE(StillUnchanged(stamp, file));
  // This time is put back after the later rewrites, so that the time cannot be what betrays them.
  const fs::file_time_type written = fs::last_write_time(file);

  // Same size and time, other bytes: only the hash tells.
  Put(file, "two\r\n");
  fs::last_write_time(file, written);
  EXPECT_FALSE(StillUnchanged(stamp, file));
  EXPECT_TRUE(StillUnchanged(StampOf(file, false), file)) << "without a hash the time decides";

  // Replaced by a new file of the same bytes and time: another inode.
  Put(file, "one\r\n");
  fs::last_write_time(file, written);
  FileStamp same = StampOf(file, true);
  fs::path other = world.Root() / "B.DAT";
  Put(other, "one\r\n");
  fs::last_write_time(other, written);
  // The rename puts B.DAT's inode under A.DAT's name, while size, time and bytes stay equal.
  fs::rename(other, file);
  EXPECT_FALSE(StillUnchanged(same, file));

  // Removed, and created where nothing was.
  fs::remove(file);
  EXPECT_FALSE(StillUnchanged(same, file));
  // A stamp of a missing file is valid too: it holds until something appears, even an empty file.
  FileStamp missing = StampOf(file, true);
  EXPECT_FALSE(missing.exists);
  EXPECT_TRUE(StillUnchanged(missing, file));
  Put(file, "");
  EXPECT_FALSE(StillUnchanged(missing, file));
}

TEST(FileStamp, HashDependsOnEveryByteAndLength) {
  std::string text(4096 + 5, 'a');
  std::uint64_t base = HashBytes(text);
  for (size_t at : {size_t{0}, size_t{7}, size_t{8}, size_t{4096}, text.size() - 1}) {
    std::string changed = text;
    changed[at] = 'b';
    EXPECT_NE(HashBytes(changed), base) << at;
  }
  EXPECT_NE(HashBytes(std::string_view(text).substr(1)), base);
  // A zero byte must not hash like no byte at all, so the length has to count as well.
  EXPECT_NE(HashBytes(""), HashBytes(std::string(1, '\0')));
}

// A reader or a writer hashes the pieces it reads or writes; the file's stamp hashes it whole.
TEST(StampHash, IsTheSameHoweverTheBytesAreCut) {
  testing::World world;
  std::string bytes(3 * 32 * 1024 + 45, '\0');
  // The pattern repeats after 251 bytes, a prime, so it never lines up with blocks of 32 bytes and
  // swapped blocks would show.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 % 251);
  const fs::path file = world.Root() / "A.DAT";
  for (size_t size : {size_t{0}, size_t{1}, size_t{31}, size_t{32}, size_t{33}, size_t{100}, bytes.size()}) {
    const std::string_view whole = std::string_view(bytes).substr(0, size);
    Put(file, std::string(whole));
    const FileStamp stamp = StampOf(file, true);
    ASSERT_TRUE(stamp.hashed);
    for (size_t piece : {size_t{1}, size_t{7}, size_t{32}, size_t{33}, size_t{4096}}) {
      StampHash hash;
      // substr shortens the last piece: 33 bytes in sevens are four pieces of 7 and one of 5. At
      // size 0 nothing is added, and the untouched hash must equal that of an empty file.
      for (size_t at = 0; at < size; at += piece) hash.Add(whole.substr(at, piece));
      EXPECT_EQ(hash.Value(), stamp.hash) << size << " in pieces of " << piece;
      EXPECT_EQ(hash.Size(), static_cast<long long>(size));
    }
  }
  StampHash a, b;
  a.Add("ab");
  b.Add("ba");
  EXPECT_NE(a.Value(), b.Value());
  StampHash empty, zero;
  zero.Add(std::string(1, '\0'));
  EXPECT_NE(empty.Value(), zero.Value());
}

}  // namespace
}  // namespace tesselin::platform

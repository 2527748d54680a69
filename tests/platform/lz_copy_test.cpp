/*
 * Copies files by DOS path and checks both the returned status and the bytes that arrive. Szdd
 * builds compressed input by hand, so expansion is tested without a compressor, and the failure
 * cases show that an existing destination survives.
 */
#include "platform/lz_copy.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/faults.h"
#include "support/world.h"

namespace tesselin::platform {
namespace {

using testing::World;
using namespace std::string_literals;

// An SZDD file whose data is all literals: each control byte 0xFF announces eight of them.
std::string Szdd(const std::string& plain) {
  // The literal is split because "A" is a hex digit and would otherwise be read as part of the
  // escape before it.
  std::string out(
      "SZDD\x88\xF0\x27\x33"
      "A_",
      10);
  uint32_t size = static_cast<uint32_t>(plain.size());
  // The plain size goes in as four bytes, lowest first: 300 becomes 2C 01 00 00.
  for (int i = 0; i < 4; ++i) out += static_cast<char>((size >> (8 * i)) & 0xFF);
  for (size_t i = 0; i < plain.size(); i += 8) {
    out += '\xFF';
    // The last group may be short: for 10 bytes the second control byte announces eight literals
    // but only two follow.
    out += plain.substr(i, 8);
  }
  return out;
}

TEST(CopyExpanding, CopiesPlainFilesAndExpandsCompressedOnes) {
  World world;
  std::string plain = "line one\r\nline two\r\n\x1a binary \0 bytes"s;  // "s keeps the NUL and the bytes after it
  world.Write("\\SRC\\PLAIN.TXT", plain);
  world.Write("\\SRC\\PACKED.TX_", Szdd(plain));
  EXPECT_EQ(CopyExpanding("C:\\SRC\\PLAIN.TXT", "C:\\OUT1.TXT"), CopyStatus::Copied);
  EXPECT_EQ(world.Read("\\OUT1.TXT"), plain);
  EXPECT_EQ(CopyExpanding("C:\\SRC\\PACKED.TX_", "C:\\OUT2.TXT"), CopyStatus::Copied);
  EXPECT_EQ(world.Read("\\OUT2.TXT"), plain);
}

TEST(CopyExpanding, ReportsEachFailureAndKeepsTheOldDestination) {
  World world;
  world.Write("\\SRC.TXT", "new");
  world.Write("\\DST.TXT", "old");
  world.MakeDir("\\DIR");
  EXPECT_EQ(CopyExpanding("C:\\NONE.TXT", "C:\\DST.TXT"), CopyStatus::SourceUnreadable);
  EXPECT_EQ(CopyExpanding("C:\\DIR", "C:\\DST.TXT"), CopyStatus::SourceUnreadable);
  // A FIFO in the source's place is refused at once, not waited on.
  ASSERT_EQ(::mkfifo(world.Host("\\FIFO.TXT").c_str(), 0600), 0);
  EXPECT_EQ(CopyExpanding("C:\\FIFO.TXT", "C:\\DST.TXT"), CopyStatus::SourceUnreadable);
  EXPECT_EQ(CopyExpanding("C:\\SRC.TXT", "C:\\DIR"), CopyStatus::DestinationNotCreated);
  EXPECT_EQ(CopyExpanding("C:\\SRC.TXT", "C:\\NOFOLDER\\X.TXT"), CopyStatus::DestinationNotCreated);
  faults::FailNth(faults::Op::Write, 1);
  EXPECT_EQ(CopyExpanding("C:\\SRC.TXT", "C:\\DST.TXT"), CopyStatus::CopyFailed);
  // The write failed, yet the old text is whole, so the destination is not emptied before the new
  // contents are complete.
  EXPECT_EQ(world.Read("\\DST.TXT"), "old");
  // These eight bytes are the signature alone; the rest of the header is cut off.
  world.Write("\\BAD.TX_", std::string("SZDD\x88\xF0\x27\x33", 8));
  EXPECT_EQ(CopyExpanding("C:\\BAD.TX_", "C:\\DST.TXT"), CopyStatus::CopyFailed);
  EXPECT_EQ(world.Read("\\DST.TXT"), "old");
}

}  // namespace
}  // namespace tesselin::platform

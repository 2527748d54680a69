/*
 * Checks what one pass over a text file reports: lines that need more than one 127-byte piece,
 * bytes hidden behind a Ctrl-Z, and the chunks with their line numbers handed to a callback.
 */
#include "platform/text_findings.h"

#include <gtest/gtest.h>

#include "support/world.h"

namespace tesselin::platform {
namespace {

using testing::World;

}  // namespace

// Lets gtest print split lines that differ. It stands outside the unnamed namespace, where
// argument-dependent lookup would not find it.
std::ostream& operator<<(std::ostream& out, const SplitLine& split) {
  return out << "line " << split.line << ": " << split.bytes << " bytes in " << split.pieces;
}

namespace {

TEST(TextFindings, NamesTheLinesTheReaderTakesInPieces) {
  World world;
  // The line end takes one byte of a piece but is left out of the byte count: 126 + 1 fits in 127,
  // 127 + 1 needs two pieces, and 300 makes 127 + 127 + 46, so three.
  const std::string s126(126, 'a'), s127(127, 'b'), s300(300, 'c');
  const struct {
    const char* name;
    std::string bytes;
    std::vector<SplitLine> split;
  } cases[] = {
      {"126 bytes and the line end fit one piece", s126 + "\r\n" + s126, {}},
      {"127 bytes and the line end do not", "x\r\n" + s127 + "\r\n", {{2, 127, 2}}},
      {"a long last line without a line end", s126 + "\n" + s300, {{2, 300, 3}}},
      {"CR without LF is no line end", "a\rb\r" + s126, {{1, 130, 2}}},
      {"each one", s300 + "\r\n\r\n" + s127 + "\n", {{1, 300, 3}, {3, 127, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world.Write("\\F.TXT", c.bytes);
    TextFindings found = FindTextFindings("C:\\F.TXT");
    EXPECT_EQ(found.opened, OpenResult::Ok);
    EXPECT_EQ(found.splitLines, c.split);
    EXPECT_FALSE(found.endMark.HidesBytes());
    EXPECT_EQ(found.Any(), !c.split.empty());
  }
}

TEST(TextFindings, TellsTheCtrlZAndHandsOverEveryChunkWithItsLine) {
  World world;
  world.Write("\\F.TXT", "one\r\n" + std::string(200, 'x') +
                             "\r\nab\x1a"
                             "cdef\r\n");
  std::vector<std::pair<std::string, long>> chunks;
  TextFindings found = FindTextFindings("C:\\F.TXT",
                                        [&](std::string_view chunk, long line) { chunks.emplace_back(chunk, line); });
  EXPECT_EQ(found.endMark.line, 3);
  // The six bytes are c, d, e, f, CR and LF, counted as they stand in the file.
  EXPECT_EQ(found.endMark.bytes, 6);
  EXPECT_TRUE(found.Any());
  ASSERT_EQ(chunks.size(), 4u);
  EXPECT_EQ(chunks[0], std::make_pair(std::string("one\n"), 1L));
  EXPECT_EQ(chunks[1].second, 2);
  EXPECT_EQ(chunks[2].second, 2);
  EXPECT_EQ(chunks[3], std::make_pair(std::string("ab"), 3L));
  EXPECT_EQ(FindTextFindings("C:\\NONE.TXT").opened, OpenResult::Missing);
}

}  // namespace
}  // namespace tesselin::platform

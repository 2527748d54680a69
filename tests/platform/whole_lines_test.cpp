/*
 * Checks the reading of a text file into a list of whole lines, with line ends and empty lines
 * dropped and the text ended by a Ctrl-Z. An optional end mark receives the line of the Ctrl-Z and
 * the number of bytes behind it. The result tells a missing file from one that may not be read,
 * and a read that fails part way must not pass as success.
 */
#include "platform/whole_lines.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/faults.h"
#include "support/child_process.h"
#include "support/failing_calls.h"
#include "support/world.h"

namespace tesselin::platform {
namespace {

using testing::World;

constexpr const char* kFile = "C:\\L\\LIST.TXT";

TEST(WholeLines, KeepsEveryLineWholeAsTheChunkReaderReadsIt) {
  World world;
  const std::string medium(300, 'm'), huge(300000, 'h');
  // Only the CR directly before an LF belongs to the line end: a, CR, b, CR, CR, LF keeps two of
  // its three CRs. In the 1 MiB case the last q is replaced, so the CR is at offset 1048575 and
  // its LF at 1048576.
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"CR LF and LF", "a\r\nb\n\r\nc", {"a", "b", "c"}},
      {"a lone CR is a byte", "a\rb\r\r\n", {"a\rb\r"}},
      {"long lines whole", medium + "\r\n" + huge + "\r\n" + medium, {medium, huge, medium}},
      {"a long last line after a CR", "x\r\n" + huge + "\r", {"x", huge + "\r"}},
      {"CR LF across a buffer's end",
       std::string(1 << 20, 'q').replace((1 << 20) - 1, 1, "\r") + "\nz",
       {std::string((1 << 20) - 1, 'q'), "z"}},
      {"a Ctrl-Z ends the text", "a\r\n" + huge + "\x1a" + huge + "\r\nb\r\n", {"a", huge}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world.Write(kFile, c.bytes);
    std::vector<std::string> lines;
    ASSERT_EQ(ReadWholeLines(kFile, lines), LinesRead::Ok);
    ASSERT_EQ(lines.size(), c.lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i], c.lines[i]) << "line " << i;
      // Read into a string of its own length, not one grown by doubling.
      EXPECT_LE(lines[i].capacity(), std::max<size_t>(lines[i].size(), 15)) << "line " << i;
    }
  }
}

TEST(WholeLines, TellsTheBytesAfterACtrlZAndItsLine) {
  World world;
  const struct {
    std::string bytes;
    long line;
    long long after;
  } cases[] = {
      {"a\r\nb\x1a"
       "cd\r\n",
       2, 4},
      {"a\r\n\x1a"
       "z",
       2, 1},
      {"a\r\nb\r\n\x1a", 0, 0},  // a Ctrl-Z at the very end hides nothing
      {"a\r\nb\r\n", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    world.Write(kFile, c.bytes);
    std::vector<std::string> lines;
    EndMark mark;
    ASSERT_EQ(ReadWholeLines(kFile, lines, &mark), LinesRead::Ok);
    EXPECT_EQ(mark.line, c.line);
    EXPECT_EQ(mark.bytes, c.after);
    EXPECT_EQ(mark.HidesBytes(), c.after > 0);
  }
}

TEST(WholeLines, TellsAMissingAnUnreadableAndAFailedFileApart) {
  World world;
  std::vector<std::string> lines;
  EXPECT_EQ(ReadWholeLines(kFile, lines), LinesRead::Missing);
  world.Write(kFile, "one\r\ntwo\r\n");
  ::chmod(world.Host(kFile).c_str(), 0200);
  ::chmod(world.Root().c_str(), 0755);
  ::chmod(world.Host("C:\\L").c_str(), 0755);
  EXPECT_EQ(testing::RunInChild(
                [] {
                  std::vector<std::string> none;
                  return ReadWholeLines(kFile, none) == LinesRead::Unreadable && none.empty() ? 0 : 1;
                },
                /*asNobody=*/true),
            0);
  ::chmod(world.Host(kFile).c_str(), 0644);
  testing::ForEachFailure(faults::Op::Read, [&](testing::Failure& failure) {
    // Each attempt starts from an empty list, so the two lines expected after the loop come from
    // the last one, which succeeds.
    lines.clear();
    failure.Arm();
    return ReadWholeLines(kFile, lines) == LinesRead::Ok;
  });
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two"}));
}

}  // namespace
}  // namespace tesselin::platform

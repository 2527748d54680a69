/*
 * Covers the text form of a mail destination from end to end: number and note joined into one line
 * and split again, the sort order of such lines, and the file that holds them. Joining and
 * splitting must be inverse for every number that RefuseDestinationNumber lets through. Sorting is
 * separate from the file functions, which keep the order they are given.
 */
#include "mail/destination_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/faults.h"
#include "support/failing_calls.h"
#include "support/scripted_ui.h"
#include "support/world.h"

namespace tesselin {
namespace {

using platform::faults::Op;
using testing::CrLf;
using testing::Sjis;
using testing::World;

// At least one blank always follows the number, even without a note, because the split needs it. 8
// bytes get 12 blanks and 19 get one, which makes 20; 20 and 25 bytes also get one and run past
// the column.
TEST(DestinationLine, ShortNumbersArePaddedToTwentyBytesLongerOnesGetOneSpace) {
  const struct {
    std::string number, note, line;
  } cases[] = {
      {std::string(19, '1'), "Note", std::string(19, '1') + " Note"},
      {std::string(20, '2'), "Note", std::string(20, '2') + " Note"},
      {std::string(25, '3'), "Note", std::string(25, '3') + " Note"},
      {"KVA01234", Sjis("ミナト"), "KVA01234            " + Sjis("ミナト")},
      {"KVA01234", "", "KVA01234            "},
      {std::string(25, '3'), "", std::string(25, '3') + " "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DestinationLine(c.number, c.note), c.line) << c.number.size();
    EXPECT_EQ(SplitDestinationLine(c.line), (Destination{c.number, c.note})) << c.line;
  }
}

// Only the first gap separates, so later blanks stay in the note, and a line that starts with a
// blank has an empty number. A full-width space is the bytes 0x81 0x40, neither blank nor tab, and
// does not split.
TEST(DestinationLine, SplitsAtTheFirstBlankOrTabAndDropsTheBlanksBeforeTheNote) {
  const struct {
    std::string line;
    Destination split;
  } cases[] = {
      {"KVA01234\t \tA note  with blanks", {"KVA01234", "A note  with blanks"}},
      {"AB CD               note", {"AB", "CD               note"}},
      {"AB\tCD", {"AB", "CD"}},
      {"NOSPACE", {"NOSPACE", ""}},
      {"TRAILING   ", {"TRAILING", ""}},
      {" LEADING", {"", "LEADING"}},
      {"", {"", ""}},
      {Sjis("番号") + " " + Sjis("注釈　全角空白"), {Sjis("番号"), Sjis("注釈　全角空白")}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitDestinationLine(c.line), c.split) << c.line;
}

// True means refused. A blank or tab would end the number early when the line is split, even at
// its end, whereas a full-width space comes back intact.
TEST(DestinationLine, NumbersThatWouldNotComeBackAsTypedAreRefused) {
  EXPECT_TRUE(RefuseDestinationNumber(""));
  EXPECT_TRUE(RefuseDestinationNumber("KVA 01234"));
  EXPECT_TRUE(RefuseDestinationNumber("KVA\t01234"));
  EXPECT_TRUE(RefuseDestinationNumber("KVA01234 "));
  EXPECT_FALSE(RefuseDestinationNumber("KVA01234"));
  EXPECT_FALSE(RefuseDestinationNumber(std::string(80, 'x')));
  EXPECT_FALSE(RefuseDestinationNumber(Sjis("全角　空白")));
}

TEST(DestinationOrder, IgnoresTheCaseOfSingleByteLettersOnly) {
  EXPECT_TRUE(DestinationBefore("abc", "ABD"));
  EXPECT_TRUE(DestinationBefore("ABC", "abd"));
  EXPECT_FALSE(DestinationBefore("abd", "ABC"));
  // A tie without regard to case is broken by the bytes, so the order is total.
  EXPECT_TRUE(DestinationBefore("ABC", "abc"));
  EXPECT_FALSE(DestinationBefore("abc", "ABC"));
  EXPECT_FALSE(DestinationBefore("abc", "abc"));
  // The second byte of a double-byte character is never folded: 0x83 0x61 and 0x83 0x41
  // are two characters and compare by their bytes.
  EXPECT_TRUE(DestinationBefore(Sjis("ア"), Sjis("ヂ")));
  EXPECT_FALSE(DestinationBefore(Sjis("ヂ"), Sjis("ア")));
  // Bytes compare unsigned: double-byte and half-width katakana text after ASCII.
  EXPECT_TRUE(DestinationBefore("Z", Sjis("あ")));
  // Half-width katakana are single bytes above 0x7F. Compared as signed char they would be
  // negative and sort before "Z".
  EXPECT_TRUE(DestinationBefore("Z", Sjis("ｱ")));
  EXPECT_TRUE(DestinationBefore("AB", "ABC"));
}

// Sorting first gives next_permutation its starting point, so it runs through all orders of the
// first six lines; the last three stay in place to limit the work. The two equal "KVA01234" lines
// are among the six, which leaves 720 / 2 = 360 orders. Each must give the list that the first one
// gave.
TEST(DestinationOrder, EveryInsertionOrderAndASortAtOnceGiveTheSameList) {
  std::vector<std::string> lines = {"kva01234", "KVA01234", "KVB00001", Sjis("あいう"), Sjis("ｱｲｳ"),
                                    Sjis("ヂ"), Sjis("ア"), "kva0123",  "KVA01234"};
  std::sort(lines.begin(), lines.end());
  std::vector<std::string> first;
  do {
    std::vector<std::string> sorted;
    for (const std::string& line : lines) AddSorted(sorted, line);
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(),
                               [](const std::string& a, const std::string& b) { return DestinationBefore(a, b); }));
    if (first.empty()) first = sorted;
    ASSERT_EQ(sorted, first);
    std::vector<std::string> atOnce = lines;
    SortDestinations(atOnce);
    ASSERT_EQ(atOnce, first);
  } while (std::next_permutation(lines.begin(), lines.begin() + 6));
  EXPECT_EQ(first, (std::vector<std::string>{"kva0123", "KVA01234", "KVA01234", "kva01234", "KVB00001", Sjis("あいう"),
                                             Sjis("ア"), Sjis("ヂ"), Sjis("ｱｲｳ")}));
}

// The position is the one after the last line that does not sort behind the new one. "b" also gets
// 3, since the tie with "B" is broken by the bytes.
TEST(DestinationOrder, AnEqualLineGoesAfterTheOnesThatAreThere) {
  std::vector<std::string> sorted = {"A", "B", "B", "C"};
  EXPECT_EQ(SortedPosition(sorted, "B"), 3u);
  EXPECT_EQ(SortedPosition(sorted, "b"), 3u);
  EXPECT_EQ(SortedPosition(sorted, "0"), 0u);
  EXPECT_EQ(SortedPosition(sorted, "D"), 4u);
  EXPECT_EQ(SortedPosition({}, "D"), 0u);
}

constexpr const char* kFile = "C:\\V\\LIST\\MAIL.MES";

// A file that does not exist reads as an empty list, and a last line without CR LF is still taken.
TEST(DestinationFile, ReadsEveryNonEmptyLineInFileOrder) {
  World world;
  EXPECT_TRUE(ReadDestinationFile(kFile).empty());
  world.Write("\\V\\LIST\\MAIL.MES", "B note\r\n\r\nA\r\nlast without end");
  EXPECT_EQ(ReadDestinationFile(kFile), (std::vector<std::string>{"B note", "A", "last without end"}));
}

TEST(DestinationFile, IsWrittenLineByLineWithCrLf) {
  World world;
  // The folder has to be there first, since WriteDestinationFile fails without it and does not
  // create it.
  world.MakeDir("\\V\\LIST");
  const std::vector<std::string> lines = {DestinationLine("KVA01234", Sjis("ミナト")),
                                          DestinationLine(std::string(25, '9'), "")};
  ASSERT_TRUE(WriteDestinationFile(kFile, lines));
  EXPECT_EQ(world.Read("\\V\\LIST\\MAIL.MES"), CrLf({lines[0], lines[1]}));
  ASSERT_TRUE(WriteDestinationFile(kFile, {}));
  EXPECT_EQ(world.Read("\\V\\LIST\\MAIL.MES"), "");
}

// The old content is written anew before each attempt. The folder must hold exactly one file
// afterwards, whether the write failed or not, so a temporary file may not outlive the call.
TEST(DestinationFile, AFailedWriteLeavesTheOldFileAndNothingElse) {
  const std::string old = CrLf({"OLD1                note", "OLD2                "});
  const std::vector<std::string> lines = {"NEW1                one", "NEW2                two"};
  World world;
  for (Op op : {Op::Write, Op::Rename, Op::Delete}) {
    bool written = false;
    testing::ForEachFailure(
        op,
        [&](testing::Failure& failure) {
          world.Write("\\V\\LIST\\MAIL.MES", old);
          failure.Arm();
          written = WriteDestinationFile(kFile, lines);
          int files = 0;
          for ([[maybe_unused]] const auto& f : std::filesystem::directory_iterator(world.Host("\\V\\LIST"))) ++files;
          EXPECT_EQ(files, 1) << "no replacement file is left behind";
          return !failure.Hit();
        },
        [&](const testing::Failure&) {
          EXPECT_FALSE(written);
          EXPECT_EQ(world.Read("\\V\\LIST\\MAIL.MES"), old);
        },
        100);
    // This reads the last attempt, which has to be one where no failure was hit.
    EXPECT_TRUE(written);
    EXPECT_EQ(world.Read("\\V\\LIST\\MAIL.MES"), CrLf({lines[0], lines[1]}));
  }
}

TEST(DestinationFile, AFolderThatIsNotThereFails) {
  World world;
  EXPECT_FALSE(WriteDestinationFile("C:\\NOWHERE\\MAIL.MES", {"A"}));
  EXPECT_FALSE(world.Exists("\\NOWHERE"));
}

}  // namespace
}  // namespace tesselin

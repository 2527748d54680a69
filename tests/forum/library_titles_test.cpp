/*
 * Checks the functions under the title window without a window: finding and reading a title file,
 * parsing its lines, flagging, marking, searching, counting and writing back. Lines are plain
 * Shift_JIS byte strings in a vector, and a selection is a list of indexes into it. RequestTitles
 * and MarkTitles change the chosen lines in place and return the indexes they touched, while
 * DownloadRequests gathers the request text across presses. Reading tells a missing file from one
 * that cannot be read, and a failed write must leave the old file whole.
 */
#include "forum/library_titles.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codec.h"
#include "platform/faults.h"
#include "support/child_process.h"
#include "support/failing_calls.h"
#include "support/scripted_ui.h"
#include "support/world.h"

namespace tesselin {
namespace {

using testing::CrLf;
using testing::Sjis;
using testing::World;
namespace faults = platform::faults;

// Ends in a backslash because the forum name and extension are put straight after it.
constexpr const char* kScan = "C:\\V\\SCAN\\";

// Number from 0, flag at 4, mark at 5, date at 15, size from 23, then the title.
std::string Title(int number, const char* name, long long size, const char* title = "t") {
  // The name is padded to nine characters, which keeps the date at column 15 and the size at
  // column 23 for the short names used here.
  char line[256];
  std::snprintf(line, sizeof line, "%4d  %-9s96/02/20%8lld %s", number, name, size, title);
  return line;
}

TEST(LibraryTitles, TheFormsAreTriedTwoDigitsFirstThenPlainThenPadded) {
  const struct {
    std::vector<const char*> present;
    const char* want;
    TitleFileForm form;
  } cases[] = {
      {{"FX.L05", "FX.L5", "FX.L_5"}, "FX.L05", TitleFileForm::TwoDigits},
      {{"FX.L5", "FX.L_5"}, "FX.L5", TitleFileForm::Plain},
      {{"FX.L_5"}, "FX.L_5", TitleFileForm::Padded},
  };
  // Each file holds its own name as its one line, so the lines prove which file was read, apart
  // from the path that is reported. A new World for each case keeps files of the case before from
  // being found.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    World world;
    for (const char* file : c.present) world.WriteLines(std::string("\\V\\SCAN\\") + file, {file});
    TitleFile found;
    ASSERT_EQ(LoadTitleFile(kScan, "FX", 5, found), TitleRead::Ok);
    EXPECT_EQ(found.path, std::string(kScan) + c.want);
    EXPECT_EQ(found.form, c.form);
    EXPECT_EQ(found.lines, std::vector<std::string>{c.want});
  }
  World none;
  TitleFile found;
  EXPECT_EQ(LoadTitleFile(kScan, "FX", 5, found), TitleRead::Missing);
  // With two digits there is nothing to pad, so the forms give the same extension; they differ for
  // libraries below 10.
  EXPECT_EQ(TitleFileExtension(12, TitleFileForm::Padded), ".L12");
  EXPECT_EQ(TitleFileExtension(12, TitleFileForm::TwoDigits), ".L12");
}

// A FIFO in a title file's place is something there, not a missing file: it is told as a
// file that cannot be read, at once (a child bounds the time, should the reading wait).
TEST(LibraryTitles, AFifoIsUnreadableNotMissingAndNeverWaitedOn) {
  World world;
  world.MakeDir("\\V\\SCAN");
  // Opening a FIFO for reading normally waits until something opens it for writing, and nothing
  // here does.
  ASSERT_EQ(::mkfifo(world.Host("\\V\\SCAN\\FX.L05").c_str(), 0666), 0);
  // A readable file of the next form is present too. The search must stop at the FIFO and report
  // Failed, not pass on to this one.
  world.WriteLines("\\V\\SCAN\\FX.L5", {"plain"});
  EXPECT_EQ(testing::RunInChild(
                [] {
                  TitleFile found;
                  return LoadTitleFile(kScan, "FX", 5, found) == TitleRead::Failed && found.lines.empty() ? 0 : 1;
                },
                false, 10),
            0);
}

TEST(LibraryTitles, LinesAreReadWholeAndEmptyLinesDropped) {
  World world;
  std::string long1(300, 'a');
  // The lead byte 8C is byte 126 and its second byte 8E is byte 127, so a reader working in pieces
  // of 127 bytes has to join them again without loss.
  std::string long2 = std::string(126, 'b') + "\x8C\x8E" + std::string(200, 'c');  // a character across a chunk end
  // Three line ends in a row make two empty lines, which are dropped. The line of exactly 127
  // bytes must not leave an empty one behind it, and "last" counts although no line end follows.
  world.Write("\\V\\SCAN\\FX.L01", long1 + "\r\n\r\n\r\n" + long2 + "\r\n" + std::string(127, 'd') + "\r\nlast");
  TitleFile file;
  ASSERT_EQ(LoadTitleFile(kScan, "FX", 1, file), TitleRead::Ok);
  EXPECT_EQ(file.lines, (std::vector<std::string>{long1, long2, std::string(127, 'd'), "last"}));
}

TEST(LibraryTitles, ItemNumbersAndSizes) {
  EXPECT_EQ(TitleItemNumber("  12  X"), 12);
  EXPECT_EQ(TitleItemNumber(Sjis("番号   ファイル")), 0);
  // The number is parsed with its sign, but a line is an item only when its number is above zero.
  // That shuts out the header, which parses as 0.
  EXPECT_EQ(TitleItemNumber("  -3  X"), -3);
  EXPECT_FALSE(IsTitleItem("  -3  X"));
  EXPECT_FALSE(IsTitleItem("   0 X"));
  EXPECT_EQ(TitleFileSize(Title(1, "A.LZH", 24576)), 24576);
  // The line ends before column 23, where the size starts, so it counts as 0 bytes.
  EXPECT_EQ(TitleFileSize("   1  short"), 0);
  // Ten digits overrun the eight columns of the field and are still read to the end, and the value
  // does not fit 32 bits.
  EXPECT_EQ(TitleFileSize(Title(1, "A.LZH", 5'000'000'000LL)), 5'000'000'000LL);
}

TEST(LibraryTitles, RequestsGoFromTheLastSelectedToTheFirstAndASecondPressContinues) {
  std::vector<std::string> lines = {Sjis("番号   ファイル"), Title(3, "A", 1),  Title(5, "B", 1),
                                    Title(7, "C", 1),        Title(12, "D", 1), Title(20, "E", 1)};
  DownloadRequests requests(2, "");
  EXPECT_EQ(RequestTitles(lines, {1, 3, 4}, requests), (std::vector<int>{4, 3, 1}));
  EXPECT_EQ(requests.Text(), "2:12,7,3");
  EXPECT_TRUE(requests.Requested());
  RequestTitles(lines, {5}, requests);
  EXPECT_EQ(requests.Text(), "2:12,7,3,20");
  EXPECT_EQ(lines[1].substr(0, 6), "   3* ");
  EXPECT_EQ(lines[2].substr(0, 6), "   5  ");
  // The header is never flagged; an item already flagged is requested again.
  EXPECT_EQ(RequestTitles(lines, {0, 1}, requests), std::vector<int>{1});
  EXPECT_EQ(requests.Text(), "2:12,7,3,20,3");
  EXPECT_EQ(lines[0], Sjis("番号   ファイル"));

  // A new object starts its own group after the text it was given, although the lines already
  // carry flags from the first one.
  DownloadRequests other(2, "1:4");
  RequestTitles(lines, {4}, other);
  EXPECT_EQ(other.Text(), "1:4 2:12");
  DownloadRequests none(2, "1:4");
  // The header alone yields no number, so not even an empty "2:" group is begun.
  RequestTitles(lines, {0}, none);
  EXPECT_EQ(none.Text(), "1:4");
  EXPECT_FALSE(none.Requested());
}

TEST(LibraryTitles, AGroupStartsAnewOfItsLibraryBeforeItsLineWouldPassOnePiece) {
  // The longest item that fits one piece between "DOW:" and the line end. The expected text is
  // built from this limit instead of from a fixed count of numbers.
  const size_t longest = LongestItem("DOW:", "\n");
  DownloadRequests requests(1, "3:5");
  for (int item = 1; item <= 60; ++item) requests.Add(item);
  std::string first = "1:1", second = "1:";
  int item = 2;
  // Adds numbers while a comma and the next number still fit. "1:1" up to 9 takes 19 characters,
  // and each two-digit number then adds 3, so the group grows in steps of three. The number that
  // no longer fits opens the second group.
  for (; first.size() + 1 + std::to_string(item).size() <= longest; ++item) first += "," + std::to_string(item);
  second += std::to_string(item);
  for (++item; item <= 60; ++item) second += "," + std::to_string(item);
  EXPECT_EQ(requests.Text(), "3:5 " + first + " " + second);
  // One byte is left over, too little for a comma and two digits.
  EXPECT_EQ(first.size(), longest - 1) << "the first group is as long as the next number lets it be";
  // The next press continues the group it left off at.
  requests.Add(7);
  EXPECT_EQ(requests.Text(), "3:5 " + first + " " + second + ",7");
}

TEST(LibraryTitles, MarksGoOnItemsLongEnoughAndComeOff) {
  std::vector<std::string> lines = {"head line", Title(1, "A", 1), "   2 ", "   3  x", "  -4  x"};
  EXPECT_EQ(MarkTitles(lines, {0, 1, 2, 3, 4}, true), (std::vector<int>{3, 1}));
  EXPECT_EQ(lines[1].substr(0, 6), "   1 @");
  EXPECT_EQ(lines[3], "   3 @x");
  EXPECT_EQ(lines[0], "head line");
  EXPECT_EQ(lines[2], "   2 ");
  EXPECT_EQ(lines[4], "  -4  x");
  MarkTitles(lines, {3}, false);
  // Taking the mark off puts a blank back, so the columns after it do not move.
  EXPECT_EQ(lines[3], "   3  x");
  EXPECT_TRUE(MarkTitles(lines, {}, true).empty());
}

TEST(LibraryTitles, SearchStartsOnlyOnCharacterBoundaries) {
  std::vector<std::string> lines = {Sjis("   1  星図"), Sjis("   2  南天の星図"), Sjis("   3  惑星"), "",
                                    "   4  \x83\x41"};  // ア
  EXPECT_EQ(FindTitles(lines, Sjis("星図")), (std::vector<int>{0, 1}));
  EXPECT_EQ(FindTitles(lines, ""), (std::vector<int>{0, 1, 2, 4}));
  // "A" (41) is the second byte of ア: not a match on a boundary.
  EXPECT_TRUE(FindTitles(lines, "A").empty());
  EXPECT_FALSE(HoldsText("\x83\x41", "A"));
  // Here a real "A" follows the two-byte character. The literal is split because a hex escape
  // takes in as many hex digits as follow, and "A" is one.
  EXPECT_TRUE(
      HoldsText("\x83\x41"
                "A",
                "A"));
  // 月 is 8C 8E: its second byte does not begin a match.
  EXPECT_FALSE(HoldsText("\x8C\x8E\x9E", "\x8E\x9E"));
  // The same two bytes do match when they begin a character, here after the one-byte "x".
  EXPECT_TRUE(HoldsText("x\x8E\x9E", "\x8E\x9E"));
}

// Every line of up to five bytes of lead bytes (which can also be second bytes), a second byte
// that is a letter ("A") and a blank: the search finds a text exactly where a walk through the
// characters from the start of the line meets it.
TEST(LibraryTitles, SearchAgreesWithAWalkThroughTheCharacters) {
  const std::string alphabet =
      "\x83\x8E\x9E"
      "A ";
  // The plain reference: it steps two bytes after a lead byte and one otherwise, and compares at
  // each stop. The start of a match must be a boundary, but its end may fall inside a character,
  // as for "A" followed by 83.
  auto walk = [](std::string_view line, std::string_view text) {
    for (size_t i = 0; i + text.size() <= line.size();) {
      if (line.compare(i, text.size(), text) == 0) return true;
      i += platform::IsLeadByte(static_cast<unsigned char>(line[i])) ? 2 : 1;
    }
    return false;
  };
  const std::vector<std::string> texts = {"A",
                                          "\x8E",
                                          "\x9E",
                                          "\x8E\x9E",
                                          "\x83"
                                          "A",
                                          "A\x83",
                                          "\x8E\x8E\x9E"};
  std::vector<std::string> lines = {""};
  for (size_t length = 1; length <= 5; ++length) {
    // The count is taken before the loop because the vector grows inside it. Lengths 0 to 5 over
    // five characters give 1 + 5 + 25 + 125 + 625 + 3125 = 3906 lines.
    const size_t count = lines.size();
    for (size_t i = 0; i < count; ++i)
      if (lines[i].size() == length - 1)
        for (char c : alphabet) lines.push_back(lines[i] + c);
  }
  for (const std::string& line : lines)
    for (const std::string& text : texts)
      EXPECT_EQ(HoldsText(line, text), walk(line, text))
          << ::testing::PrintToString(line) << " " << ::testing::PrintToString(text);
}

TEST(LibraryTitles, CountersSumIn64BitsAndGroupDigits) {
  std::vector<std::string> lines = {"header", Title(1, "A", 999), Title(2, "B", 1), Title(3, "C", 2'000'000'000),
                                    Title(4, "D", 2'000'000'000)};
  SelectionCount count = CountSelection(lines, {1, 2});
  EXPECT_EQ(count.bytes, 1000);
  EXPECT_EQ(count.files, 2);
  EXPECT_EQ(GroupDigits(count.bytes), "1,000");
  count = CountSelection(lines, {0, 3, 4});
  EXPECT_EQ(count.files, 3);  // the header counts as a file
  EXPECT_EQ(count.bytes, 4'000'000'000LL);
  EXPECT_EQ(GroupDigits(count.bytes), "4,000,000,000");
  const struct {
    int64_t value;
    const char* text;
  } cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {123456, "123,456"}, {1234567, "1,234,567"}, {-1000, "-1,000"}};
  // 999 and 123456 check that no separator comes too early or in front of the first digit, and
  // -1000 that the sign is not counted as a digit.
  for (const auto& c : cases) EXPECT_EQ(GroupDigits(c.value), c.text);
}

TEST(LibraryTitles, WritingBackReplacesTheFileOrLeavesItWhole) {
  World world;
  const std::string path = "C:\\V\\SCAN\\FX.L05";
  const std::string old = CrLf({"   1  old", "   2  old"});
  const std::vector<std::string> lines = {"   1 @new", std::string(300, 'x'), "   2* new"};
  for (faults::Op op : {faults::Op::Write, faults::Op::Rename}) {
    // Starts as false so that the check after the loop holds only if a run in the end got through
    // without a failure.
    bool written = false;
    testing::ForEachFailure(
        op,
        [&](testing::Failure& failure) {
          // The old file is put back before arming, so this preparation is not among the calls
          // made to fail.
          world.Write(path, old);
          failure.Arm();
          written = WriteTitleFile(path, lines);
          return written;
        },
        [&](const testing::Failure&) {
          // After a failure the old bytes must be intact and the folder must hold this one file.
          // An ASSERT here leaves the lambda, not the whole test.
          ASSERT_EQ(world.Read(path), old);
          size_t files = 0;
          for ([[maybe_unused]] auto& f : std::filesystem::directory_iterator(world.Host("\\V\\SCAN"))) ++files;
          ASSERT_EQ(files, 1u) << "a temporary file is left behind";
        },
        99);
    ASSERT_TRUE(written);
    EXPECT_EQ(world.Read(path), CrLf({"   1 @new", std::string(300, 'x'), "   2* new"}));
  }
}

}  // namespace
}  // namespace tesselin

/*
 * Checks two parsers. NumberListLines walks the lines of a list and gives each a section and a
 * number, carrying the open section from line to line; NamedNumbers reads from an items text the
 * numbers of the rooms or libraries it names.
 */
#include "forum/forum_list.h"

#include <gtest/gtest.h>

#include "support/scripted_ui.h"

namespace tesselin {
namespace {

using testing::Sjis;

// Folds section and number into one value: library 3 becomes 103, room 3 stays 3.
std::vector<long long> Numbers(const std::vector<ForumListItem>& items) {
  std::vector<long long> numbers;
  for (const ForumListItem& item : items)
    numbers.push_back(item.kind == ListSection::Libraries ? 100 + item.number : item.number);
  return numbers;
}

TEST(ForumList, SectionsNumberTheirLinesAndASeparatorEndsThem) {
  std::vector<std::string> lines = {Sjis("番号 会議室名 未読"),       "  1 room",   "  2 room", "-----",
                                    Sjis("番号 ライブラリ名 登録済"), "  3 library"};
  EXPECT_EQ(Numbers(NumberListLines(lines, {})), (std::vector<long long>{0, 1, 2, 0, 0, 103}));
}

TEST(ForumList, AHeaderRightAfterARoomEndsTheRoomsAndOpensNothing) {
  // The second header arrives while the rooms are still open, so it merely closes them, and "3
  // library" is left without a section.
  std::vector<std::string> lines = {Sjis("番号 未読"), "  1 room", Sjis("番号 登録済"), "  3 library"};
  EXPECT_EQ(Numbers(NumberListLines(lines, {})), (std::vector<long long>{0, 1, 0, 0}));
}

TEST(ForumList, RoomsOf100AndMoreStayRoomsAndNumbersBelow1CarryNothing) {
  // A negative number gives an empty item but keeps the section open, so "+7" is still room 7; the
  // 0 closes it.
  std::vector<std::string> lines = {Sjis("番号 未読"),   "105 room", " -3 odd",     "  +7 room",  "  0 end",
                                    Sjis("番号 登録済"), " -5 odd",  "  5 library", "105 library"};
  std::vector<ForumListItem> items = NumberListLines(lines, {});
  EXPECT_EQ(items[1].kind, ListSection::Rooms);
  EXPECT_EQ(items[1].number, 105);
  EXPECT_EQ(items[2].kind, ListSection::None);
  EXPECT_EQ(items[2].number, 0);
  EXPECT_EQ(items[3].number, 7);  // a negative number does not end the section
  EXPECT_EQ(items[6].kind, ListSection::None);
  EXPECT_EQ(items[7].kind, ListSection::Libraries);
  EXPECT_EQ(items[7].number, 5);
  EXPECT_EQ(items[8].kind, ListSection::Libraries);
  EXPECT_EQ(items[8].number, 105);
}

TEST(ForumList, TheRestOfALongLineIsNoItemAndKeepsTheSection) {
  std::vector<std::string> lines = {Sjis("番号 未読"), "  1 " + std::string(123, 'x'), "12 more of room 1", "  2 room"};
  // The third flag marks a continuation; without it "12 more" would read as room 12.
  std::vector<ForumListItem> items = NumberListLines(lines, {false, false, true, false});
  EXPECT_EQ(Numbers(items), (std::vector<long long>{0, 1, 0, 2}));
}

TEST(ForumList, ItemsTextsNameNumbers) {
  // "T3-5 7" skips the letter, expands the range and adds 7. The range 1-200 is not expanded and
  // names just its first number.
  const struct {
    const char* text;
    std::vector<long long> numbers;
  } cases[] = {
      {"1-2", {1, 2}},
      {"3:999", {3}},
      {"T3-5 7", {3, 4, 5, 7}},
      {"@:3  \t4", {4}},    // "@" holds no digit before its ":"; 4 comes after blanks and a tab
      {"P@:960225:4", {}},  // a date-stamped item names nothing
      {"^@:5:960220", {}},
      {"x5,y", {5}},  // the expansion keeps "5y"
      {"", {}},
      {"1-200", {1}},
  };
  for (const auto& c : cases) EXPECT_EQ(NamedNumbers(c.text), c.numbers) << c.text;
}

}  // namespace
}  // namespace tesselin

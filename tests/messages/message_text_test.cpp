#include "messages/message_text.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/codec.h"
#include "support/scripted_ui.h"

namespace tesselin {
namespace {

using platform::Sjis;

const std::string kA = Sjis("あ");
const std::string kFullSpace = Sjis("　");

std::string X(int n) { return std::string(static_cast<size_t>(n), 'x'); }

TEST(JoinForDisplay, UndoesTheWrapOfABoxOf72Columns) {
  struct Case {
    BodyLines lines;
    std::string text;
  } cases[] = {
      {{}, ""},
      {{X(71), kA + "b"}, X(71) + kA + "b\r\n"},    // the double-byte character did not fit
      {{X(71), "abc"}, X(71) + "\r\nabc\r\n"},      // ended one short for no reason: a line end
      {{X(72), "abc"}, X(72) + "abc\r\n"},          // a full line was wrapped
      {{X(80), "abc"}, X(80) + "abc\r\n"},          // so was a longer one
      {{X(70), kA}, X(70) + "\r\n" + kA + "\r\n"},  // 70 bytes: always a line end
      {{"a", X(72)}, "a\r\n" + X(72) + "\r\n"},     // the last line always ends
      {{X(72), "", "b"}, X(72) + "\r\n\r\nb\r\n"},  // never onto an empty line
      {{X(71), "", kA}, X(71) + "\r\n\r\n" + kA + "\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(JoinForDisplay(c.lines, 72), c.text);
}

TEST(JoinForDisplay, AnEmptyLineNeverContinuesEvenInABoxOfOneColumn) {
  // One column is L - 1 = 0 bytes short of the box, yet an empty line filled nothing: a
  // double-byte character after it (alone on its line in so narrow a box) starts a line.
  EXPECT_EQ(JoinForDisplay({"", kA}, 1), "\r\n" + kA + "\r\n");
  BodyLines body{"a", "", kA, kA, "", "", "b"};
  EXPECT_EQ(TakeLines(JoinForDisplay(body, 1), 1), body);
}

TEST(TakeLines, DropsOnlyTrailingBlankLines) {
  struct Case {
    std::string text;
    BodyLines lines;
  } cases[] = {
      {"", {}},
      {"\r\n  \r\n\t \r\n\r\n", {}},
      {"one\r\n\r\n\r\ntwo\r\n\r\n \r\n", {"one", "", "", "two"}},
      {"end  \r\n", {"end  "}},                       // blanks inside a line stay
      {"end\r\n" + kFullSpace, {"end", kFullSpace}},  // a full-width space is not blank
      {X(75) + "\r\n", {X(72), "xxx"}},               // soft wraps end lines as well
  };
  for (const Case& c : cases) EXPECT_EQ(TakeLines(c.text, 72), c.lines) << c.text;
}

TEST(TakeLines, CutsAVeryLongDisplayLineWithoutLosingText) {
  // Only a line length above 128 makes display lines that long.
  std::string text = X(127) + kA + "yz";
  EXPECT_EQ(TakeLines(text, 200), (BodyLines{X(127), kA + "yz"}));
  EXPECT_EQ(TakeLines(X(130), 200), (BodyLines{X(128), "xx"}));
}

// A body of lines that each fit the box, as a box would have stored them.
BodyLines RandomBody(std::mt19937& random, int columns) {
  const std::string pieces[] = {"a", " ", "\t", kA, Sjis("ア"), Sjis("ｱ"), kFullSpace};
  BodyLines lines(random() % 8);
  for (std::string& line : lines) {
    int kind = static_cast<int>(random() % 4);
    if (kind == 0) continue;  // blank lines between paragraphs
    int width = 0, target = kind == 1 ? columns : static_cast<int>(random() % (columns + 1));
    while (true) {
      const std::string& piece = pieces[random() % std::size(pieces)];
      int size = static_cast<int>(piece.size());
      if (width + size > target) break;
      line += piece;
      width += size;
    }
  }
  while (!lines.empty() && lines.back().find_first_not_of(" \t") == std::string::npos) lines.pop_back();
  return lines;
}

TEST(MessageText, ShowingAndTakingBackKeepsEveryLine) {
  BodyLines paragraphs{X(72), "", "", "second paragraph", "", X(71), kA + " after a wrap", "", "  ", "end"};
  EXPECT_EQ(TakeLines(JoinForDisplay(paragraphs, 72), 72), paragraphs);

  std::mt19937 random(7);
  for (int columns : {72, 9, 2}) {
    for (int round = 0; round < 2000; ++round) {
      BodyLines body = RandomBody(random, columns);
      ASSERT_EQ(TakeLines(JoinForDisplay(body, columns), columns), body) << "columns " << columns;
    }
  }
}

TEST(MessageText, FindsBodyLinesThatWouldBeReadAsBlockLines) {
  struct Case {
    BodyLines lines;
    std::optional<size_t> index;
    std::string keyword;
  } cases[] = {
      {{"hello", "SUB:again"}, 1, "SUB:"},
      {{"/POSTED"}, 0, "/POST"},
      {{" SUB:", "sub:", "/post", "RE:1", "x/POST"}, std::nullopt, ""},
      {{X(127) + "SUB:"}, 0, "SUB:"},  // read back in chunks of 127 bytes
      {{X(126) + "SUB:"}, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    auto found = FindMisreadBodyLine(c.lines);
    ASSERT_EQ(found.has_value(), c.index.has_value()) << c.lines[0];
    if (found) {
      EXPECT_EQ(found->index, *c.index);
      EXPECT_EQ(found->keyword, c.keyword);
    }
  }
  EXPECT_TRUE(FindMisreadBodyLine({"RE:1"}, {"SUB:", "/POST", "RE:"}));
}

TEST(MessageText, CheckBodyLinesNamesTheLineThatCannotBeSaved) {
  testing::ScriptedServices ui;
  EXPECT_TRUE(CheckBodyLines(ui, {"fine", ""}));
  // 内容の 3 行目が「/POST」で始まっているため保存できません。
  // 行の先頭を変えてください：
  // /POST now
  ui.ExpectMessage(testing::Sjis("内容の 3 行目が「/POST」で始まっているため保存できません。\n"
                                 "行の先頭を変えてください：\n/POST now"),
                   testing::Sjis("内容の確認"), ui::Buttons::Ok, ui::Answer::Ok);
  EXPECT_FALSE(CheckBodyLines(ui, {"fine", "", "/POST now"}));
}

}  // namespace
}  // namespace tesselin

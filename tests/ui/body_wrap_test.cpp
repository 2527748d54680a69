/*
 * Checks how Shift-JIS text is cut into display lines for a box some number of columns wide.
 * WrapBodyLine takes one line, WrapBodyText also breaks at hard line ends, and WrapPoints gives
 * byte offsets instead of strings. A single-byte character takes one column, a double-byte one
 * two.
 */
#include "ui/body_wrap.h"

#include <gtest/gtest.h>

#include "platform/codec.h"

namespace tesselin::ui {
namespace {

using platform::Sjis;

const std::string kA = Sjis("あ");    // two columns
const std::string kKana = Sjis("ｱ");  // half-width: one column

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(BodyWrap, FillsExactlyLColumnsAndNeverSplitsADoubleByteCharacter) {
  struct Case {
    std::string line;
    std::vector<std::string> display;
  } cases[] = {
      {"", {""}},
      {std::string(72, 'x'), {std::string(72, 'x')}},
      {std::string(73, 'x'), {std::string(72, 'x'), "x"}},
      {std::string(145, 'x'), {std::string(72, 'x'), std::string(72, 'x'), "x"}},
      {std::string(70, 'x') + kA, {std::string(70, 'x') + kA}},
      {std::string(71, 'x') + kA + "y", {std::string(71, 'x'), kA + "y"}},
      {Repeat(kA, 36), {Repeat(kA, 36)}},
      {Repeat(kA, 37), {Repeat(kA, 36), kA}},
      {"x" + Repeat(kA, 36), {"x" + Repeat(kA, 35), kA}},
      {Repeat(kKana, 73), {Repeat(kKana, 72), kKana}},
      {std::string(71, 'x') + "\x82", {std::string(71, 'x') + "\x82"}},  // a lead byte at the end is one column
  };
  // With 71 x's one column is left and the next character needs two, so it moves down whole and
  // column 72 stays empty.
  for (const Case& c : cases) EXPECT_EQ(WrapBodyLine(c.line, 72), c.display) << c.line;
}

TEST(BodyWrap, ABoxTooNarrowForADoubleByteCharacterGivesItALineOfItsOwn) {
  // A width of 1 is less than the character needs, yet it is emitted whole; a width of 0 still
  // puts one character on each line.
  EXPECT_EQ(WrapBodyLine("a" + kA + "b", 1), (std::vector<std::string>{"a", kA, "b"}));
  EXPECT_EQ(WrapBodyLine("ab", 0), (std::vector<std::string>{"a", "b"}));
}

TEST(BodyWrap, HardLineEndsEndDisplayLines) {
  struct Case {
    std::string text;
    std::vector<std::string> display;
  } cases[] = {
      {"", {""}},
      {"a\r\nb", {"a", "b"}},
      {"a\r\n", {"a", ""}},
      {"a\nb\rc", {"a", "b", "c"}},
      {"\r\n\r\n", {"", "", ""}},
      {"abcde\r\nf", {"abc", "de", "f"}},
      {"abc\r\nd", {"abc", "d"}},  // a line that fills the box adds no empty line
  };
  for (const Case& c : cases) EXPECT_EQ(WrapBodyText(c.text, 3), c.display) << c.text;
}

TEST(BodyWrap, WrapPointsAreTheStartsOfTheDisplayLines) {
  EXPECT_EQ(WrapPoints("", 4), (std::vector<size_t>{0}));
  // Offset 3 begins the two-byte character, which with "de" fills four columns, so "fgh" begins at
  // 3 + 2 + 2 = 7.
  EXPECT_EQ(WrapPoints("abc" + kA + "defgh", 4), (std::vector<size_t>{0, 3, 7}));
}

}  // namespace
}  // namespace tesselin::ui

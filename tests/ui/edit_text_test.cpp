#include "ui/edit_text.h"

#include <gtest/gtest.h>

#include "ui/text_box_width.h"

namespace tesselin::ui {
namespace {

TEST(EditTextTest, UnchangedCharactersKeepTheirBytes) {
  // ED40 and FA5C are twins: both show as the same character; 0x80 does not decode.
  const std::string twin = "\xED\x40";
  const std::string bytes = "A" + twin +
                            "\x80"
                            "B";
  std::string shown = ShownText(bytes);
  EXPECT_EQ(MergeEdit(bytes, shown).bytes, bytes);
  // An edit after them keeps them as they were.
  EXPECT_EQ(MergeEdit(bytes, shown + "C").bytes, bytes + "C");
  // An edit before them too.
  EXPECT_EQ(MergeEdit(bytes, "Z" + shown).bytes, "Z" + bytes);
  // Deleting the first character leaves the rest as it was.
  EXPECT_EQ(MergeEdit(bytes, shown.substr(1)).bytes, twin +
                                                         "\x80"
                                                         "B");
}

TEST(EditTextTest, EditsInsideLongerTextKeepEverythingAround) {
  const std::string twin = "\xED\x40";
  const std::string bytes = "\x8D\xCF" + twin + "ab" + twin + "\x80";
  const std::string shown = ShownText(bytes);
  const std::string kanji = ShownText(twin);
  // Typing the twin's character again beside it: the old one keeps its bytes.
  auto doubled = MergeEdit(bytes, ShownText("\x8D\xCF") + kanji + kanji + "ab" + kanji + "\xEF\xBF\xBD");
  ASSERT_TRUE(doubled.bytes);
  EXPECT_EQ(doubled.bytes->substr(0, 4), "\x8D\xCF" + twin);
  EXPECT_EQ(doubled.bytes->substr(6), "ab" + twin + "\x80");
  // Replacing "ab" by "c".
  EXPECT_EQ(MergeEdit(bytes, ShownText("\x8D\xCF") + kanji + "c" + kanji + "\xEF\xBF\xBD").bytes,
            "\x8D\xCF" + twin + "c" + twin + "\x80");
  // Clearing everything, and typing into an empty box.
  EXPECT_EQ(MergeEdit(bytes, "").bytes, "");
  EXPECT_EQ(MergeEdit("", "abc").bytes, "abc");
}

TEST(EditTextTest, TypedJapaneseIsEncoded) {
  EXPECT_EQ(MergeEdit("", "\xE6\xB8\x88" /* 済 */).bytes, "\x8D\xCF");
  EXPECT_EQ(MergeEdit("C:\\V", "C:\\V\\").bytes, "C:\\V\\");
}

TEST(EditTextTest, TextThatCp932CannotHoldIsRefused) {
  MergedEdit merged = MergeEdit("AB",
                                "A\xF0\x9F\x98\x80"
                                "B");  // an emoji
  EXPECT_FALSE(merged.bytes);
  EXPECT_EQ(merged.refused, "\xF0\x9F\x98\x80");
}

TEST(EditTextTest, ALineEditChangesOnlyTheTouchedLines) {
  const std::string twin = "\xED\x40";  // comes back as FA5C when encoded again
  const std::string bytes = twin + "one\r\ntwo" + twin + "\r\nthree\nfour\r" + twin;
  struct Case {
    size_t first, last;
    std::string typed;  // UTF-8, lines joined by CR LF
    std::string expected;
  };
  const std::string kanji = ShownText(twin);
  const Case cases[] = {
      // A keystroke in line 1 keeps the twins of lines 0 and 1 and the lone line ends elsewhere.
      {1, 1, "twXo" + kanji, twin + "one\r\ntwXo" + twin + "\r\nthree\nfour\r" + twin},
      // Return in line 2: one line became two.
      {2, 2, "thr\r\nee", twin + "one\r\ntwo" + twin + "\r\nthr\r\nee\nfour\r" + twin},
      // Backspace at the start of line 3 joined lines 2 and 3.
      {2, 3, "threefour", twin + "one\r\ntwo" + twin + "\r\nthreefour\r" + twin},
      // The last line, and the first.
      {4, 4, kanji + "!", twin + "one\r\ntwo" + twin + "\r\nthree\nfour\r" + twin + "!"},
      {0, 0, "", "\r\ntwo" + twin + "\r\nthree\nfour\r" + twin},
  };
  for (const Case& c : cases) {
    MergedEdit merged = MergeLineEdit(bytes, c.first, c.last, c.typed);
    ASSERT_TRUE(merged.bytes) << c.first << "-" << c.last;
    EXPECT_EQ(*merged.bytes, c.expected) << c.first << "-" << c.last;
  }
  // Lines the text does not have give nothing, and the caller merges the whole text instead.
  EXPECT_FALSE(MergeLineEdit(bytes, 5, 5, "x").bytes);
  EXPECT_TRUE(MergeLineEdit(bytes, 5, 5, "x").refused.empty());
  EXPECT_FALSE(MergeLineEdit(bytes, 2, 1, "x").bytes);
  EXPECT_EQ(MergeLineEdit("", 0, 0, "abc").bytes, "abc");
  // A character Shift-JIS cannot hold is refused as by the whole-text merge.
  EXPECT_EQ(MergeLineEdit(bytes, 1, 1, "\xF0\x9F\x98\x80").refused, "\xF0\x9F\x98\x80");
  // Where the lines begin and their texts end, as the merge counts them.
  const std::vector<size_t> starts = LineStarts(bytes);
  EXPECT_EQ(starts, (std::vector<size_t>{0, 7, 14, 20, 25}));
  EXPECT_EQ(LineTextEnd(bytes, starts[1]), 12u);
  EXPECT_EQ(LineTextEnd(bytes, starts[4]), bytes.size());
  EXPECT_EQ(LineStarts(""), (std::vector<size_t>{0}));
  EXPECT_EQ(LineStarts("a\r"), (std::vector<size_t>{0, 2}));
}

TEST(TextBoxWidthTest, TheBoxGrowsToLinePlusOneDigits) {
  // 60 digits of 7 pixels shown, 72 wanted: 13 digits more.
  EXPECT_EQ(WidthChange(420, 60, 72), 13 * 7);
  EXPECT_EQ(WidthChange(600, 80, 72), 7 * 73 - 600);
  EXPECT_EQ(WidthChange(420, 72, 72), 0);
  EXPECT_EQ(WidthChange(420, 0, 72), 0);
  EXPECT_EQ(std::string(WidthTestLine()).size(), 100u);
}

}  // namespace
}  // namespace tesselin::ui

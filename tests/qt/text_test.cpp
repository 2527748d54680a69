#include "qt/text.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QList>

namespace tesselin::qt {
namespace {

QString Refusal(const char* named) {
  return QString::fromUtf8(named) + QString::fromUtf8(" は Shift-JIS (CP932) で\n表せない文字なので、入力できません。");
}

// A character is shown only where a font can draw it (the dialog font or one it falls back
// on), else it would be a box: its code always names it, in at least four hex digits.
TEST(RefusalText, NamesTheCharacterByItsCodeAndShowsItOnlyWhereAFontDrawsIt) {
  EXPECT_EQ(RefusalText("é"), Refusal("「é」(U+00E9)"));
  EXPECT_EQ(RefusalText("Ā"), Refusal("「Ā」(U+0100)"));
  EXPECT_EQ(RefusalText("\xF4\x8F\xBF\xBD"), Refusal("U+10FFFD")) << "a private use code no font draws";
  EXPECT_EQ(RefusalText(""), Refusal("U+0000"));
  // Beyond the 16-bit codes: shown as the installed fonts allow (IPAGothic has no glyph).
  const bool drawn = QFontMetrics(DialogFont()).inFontUcs4(0x20BB7);
  EXPECT_EQ(RefusalText("𠮷"), Refusal(drawn ? "「𠮷」(U+20BB7)" : "U+20BB7"));
}

}  // namespace
}  // namespace tesselin::qt

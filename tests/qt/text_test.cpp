#include "qt/text.h"

#include <gtest/gtest.h>

namespace tesselin::qt {
namespace {

TEST(RefusalText, NamesTheCharacterAndItsCodeOfAtLeastFourHexDigits) {
  const struct {
    const char* character;
    const char* code;
  } cases[] = {
      {"😀", "U+1F600"},
      {"é", "U+00E9"},
      {"Ā", "U+0100"},
      {"", "U+0000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RefusalText(c.character),
              QString::fromUtf8("「%1」(%2) は Shift-JIS (CP932) で表せない文字なので、入力できません。")
                  .arg(QString::fromUtf8(c.character), c.code))
        << c.code;
  }
}

}  // namespace
}  // namespace tesselin::qt

#include "platform/codec.h"

#include <gtest/gtest.h>

namespace tesselin::platform {
namespace {

TEST(Codec, BackslashStaysBackslashAndJapaneseRoundTrips) {
  EXPECT_EQ(Cp932ToUtf8("C:\\V\\"), "C:\\V\\");
  EXPECT_EQ(Utf8ToCp932("C:\\V\\"), "C:\\V\\");
  EXPECT_EQ(Cp932ToUtf8("\x95\x5C"), "\xE8\xA1\xA8");                      // 表
  EXPECT_EQ(Utf8ToCp932("\xE3\x83\x95\xE3\x82\xA9"), "\x83\x74\x83\x48");  // フォ
  EXPECT_EQ(Cp932ToUtf8("\xB1\xCC"), "\xEF\xBD\xB1\xEF\xBE\x8C");          // half-width ｱﾌ
}

TEST(Codec, InvalidBytesAndUnmappableCharacters) {
  EXPECT_EQ(Cp932ToUtf8("A\x81"), "A\xEF\xBF\xBD");
  EXPECT_FALSE(Cp932ToUtf8Exact("A\x81").has_value());
  EXPECT_FALSE(Utf8ToCp932("\xF0\x9F\x98\x80").has_value());  // an emoji has no CP932 code
  // ED40 has a twin (FA5C): decoding and encoding again gives the twin, which is why a field
  // the user did not change keeps its bytes.
  auto twin = Utf8ToCp932(Cp932ToUtf8("\xED\x40"));
  ASSERT_TRUE(twin.has_value());
  EXPECT_EQ(*twin, "\xFA\x5C");
}

TEST(Codec, SjisGivesTheBytesOfAProgramText) {
  EXPECT_EQ(Sjis("表"), "\x95\x5C");
  EXPECT_EQ(Sjis("ﾌｧｲﾙ"), "\xCC\xA7\xB2\xD9");
  EXPECT_EQ(Sjis("C:\\V\\"), "C:\\V\\");
}

TEST(CodecDeathTest, SjisStopsOnATextShiftJisCannotHold) {
  // A program text that cannot be written is a mistake in the source, never silently UTF-8.
  EXPECT_DEATH(Sjis("\xF0\x9F\x98\x80 smile"), "Shift-JIS cannot hold");
}

TEST(Codec, AnsiUpperLeavesDoubleByteCharactersAlone) {
  // "ＭＳ" is 82 6C 82 72: its second bytes look like "l" and "r".
  EXPECT_EQ(AnsiUpper("c:\\data\\readme.txt"), "C:\\DATA\\README.TXT");
  EXPECT_EQ(AnsiUpper("\x82l\x82r ms"), "\x82l\x82r MS");
  EXPECT_EQ(AnsiUpper("\xB1"
                      "a"),
            "\xB1"
            "A");  // half-width katakana is one byte
}

}  // namespace
}  // namespace tesselin::platform

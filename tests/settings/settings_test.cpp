/*
 * Checks where the settings file is looked for and how the line length, the editor font and the
 * drive folders are read from its text. Tests that need the file or its path create a World first,
 * which puts the settings path under its own root. The font tests only turn strings into fonts and
 * back, so they need no World.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/codec.h"
#include "support/world.h"

namespace tesselin {
namespace {

using platform::Sjis;
namespace fs = std::filesystem;

TEST(SettingsPathTest, FollowsXdgConfigHomeOrTheChosenFile) {
  testing::World world;
  EXPECT_EQ(SettingsPath(), world.Root() / "config" / "tesselin" / "TESSELIN.INI");
  ASSERT_TRUE(WriteSettingInt(settings::kEdit, settings::kLen, 72));
  EXPECT_TRUE(fs::exists(world.Root() / "config" / "tesselin" / "TESSELIN.INI"));

  // The chosen file replaces the usual one whole: the 72 written above is not looked up behind it,
  // so the default 0 comes back. With nullopt the first file is in force again and still holds 72.
  SetSettingsPath(world.Root() / "other.ini");
  EXPECT_EQ(GetSettingInt(settings::kEdit, settings::kLen, 0), 0);
  ASSERT_TRUE(WriteSettingString(settings::kFile, settings::kTable, "C:\\V\\ME.TBL"));
  EXPECT_EQ(GetSettingString(settings::kFile, settings::kTable, settings::kDefaultTable), "C:\\V\\ME.TBL");
  SetSettingsPath(std::nullopt);
  EXPECT_EQ(GetSettingString(settings::kFile, settings::kTable, settings::kDefaultTable), "*.TBL");
  EXPECT_EQ(GetSettingInt(settings::kEdit, settings::kLen, 0), 72);

  const char* home = std::getenv("HOME");
  // Copied before the setenv calls below, which may invalidate the text that getenv points to.
  std::string oldHome = home ? home : "";
  ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  ::setenv("HOME", world.Root().c_str(), 1);
  // XDG_CONFIG_HOME counts only as an absolute path, so the relative one is passed over and the
  // path is built from HOME.
  EXPECT_EQ(SettingsPath(), world.Root() / ".config" / "tesselin" / "TESSELIN.INI");
  ::setenv("HOME", oldHome.c_str(), 1);
}

// 0 (no digits) stands for no length and is replaced without a word; a length above 99 is
// kept to be told.
TEST(LineLengthSettingTest, OnlyOneTo99IsUsedAndLengthsAbove99AreKeptToBeTold) {
  // recorded means that the file gave a usable length, refused that it gave one above 99. Leading
  // digits are enough, so "72px" gives 72. "99999999999" does not fit 32 bits, yet it counts as
  // above 99 instead of wrapping round to some other length.
  const struct {
    const char* stored;  // nullptr: no LEN key
    int length;
    bool recorded;
    bool refused;
  } cases[] = {
      {nullptr, 72, false, false}, {"64", 64, true, false},   {"1", 1, true, false},
      {"99", 99, true, false},     {"0", 72, false, false},   {"100", 72, false, true},
      {"200", 72, false, true},    {"-5", 72, false, false},  {"", 72, false, false},
      {"abc", 72, false, false},   {"72px", 72, true, false}, {"99999999999", 72, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(none)");
    testing::World world;
    if (c.stored) {
      ASSERT_TRUE(WriteSettingString(settings::kEdit, settings::kLen, c.stored));
    }
    LineLengthSetting setting = ReadLineLength();
    EXPECT_EQ(setting.length, c.length);
    EXPECT_EQ(setting.recorded, c.recorded);
    EXPECT_EQ(setting.refused.has_value(), c.refused);
    if (c.refused) {
      EXPECT_EQ(*setting.refused, c.stored);
    }
  }
}

TEST(LineLengthSettingTest, TheRefusalNamesTheValueTheRangeAndTheLengthUsed) {
  testing::World world;
  EXPECT_EQ(LineLengthRefusedMessage("200"),
            Sjis("設定ファイルの [EDIT] LEN=200 は 1 から 99 の範囲にありません\n1行の文字数は 72 にします\n") +
                SettingsPath().string());
  EXPECT_EQ(LineLengthRefusedReport("200"),
            "settings file " + SettingsPath().string() + ": [EDIT] LEN=200 is outside 1 to 99: the line length is 72");
}

TEST(EditFontTest, ParsesAndFormats) {
  const std::string gothic = Sjis("ＭＳ ゴシック");
  // Parsing stops at the first field that is not a number, so "B,,400" leaves height and width at
  // 0. Sizes are held to the 32-bit limits, while the flags and the charset keep their low eight
  // bits: 257 gives 1 and 384 gives 128. Formatting writes all ten fields.
  struct Case {
    std::string text;
    platform::LogicalFont font;
    std::string formatted;
  } cases[] = {
      {std::string(settings::kDefaultFont),
       {.face = "TERMINAL", .height = -14, .weight = 400, .charset = 128},
       "TERMINAL,-14,0,0,0,400,0,0,0,128"},
      {gothic + ",-12,0,0,0,700,1,0,0,128",
       {.face = gothic, .height = -12, .weight = 700, .italic = 1, .charset = 128},
       gothic + ",-12,0,0,0,700,1,0,0,128"},
      {"COURIER", {.face = "COURIER"}, "COURIER,0,0,0,0,0,0,0,0,0"},
      {"A,-10,5,x,7", {.face = "A", .height = -10, .width = 5}, "A,-10,5,0,0,0,0,0,0,0"},
      {"A,1,2,3,4,5,257,258,259,384",
       {.face = "A",
        .height = 1,
        .width = 2,
        .escapement = 3,
        .orientation = 4,
        .weight = 5,
        .italic = 1,
        .underline = 2,
        .strikeout = 3,
        .charset = 128},
       "A,1,2,3,4,5,1,2,3,128"},
      {"", {}, ",0,0,0,0,0,0,0,0,0"},
      {"B,,400", {.face = "B"}, "B,0,0,0,0,0,0,0,0,0"},
      {"C,99999999999,-99999999999",
       {.face = "C", .height = 2147483647, .width = -2147483647 - 1},
       "C,2147483647,-2147483648,0,0,0,0,0,0,0"},
  };
  for (const Case& c : cases) {
    platform::LogicalFont font = ParseEditFont(c.text);
    EXPECT_EQ(font, c.font) << c.text;
    EXPECT_EQ(FormatEditFont(font), c.formatted) << c.text;
  }
}

TEST(EditFontTest, FaceIsCutTo31BytesWithoutSplittingACharacter) {
  std::string face(30, 'F');
  // 30 bytes and a two-byte character make 32, so the limit of 31 falls inside the character and
  // the face ends before it, at 30.
  face += Sjis("ゴ");  // a double-byte character across the limit
  EXPECT_EQ(ParseEditFont(face + ",-12").face, std::string(30, 'F'));
  EXPECT_EQ(ParseEditFont(face + ",-12").height, -12);
  EXPECT_EQ(ParseEditFont(std::string(40, 'G')).face, std::string(31, 'G'));
}

TEST(DriveSettingsTest, DrivesSectionFeedsTheMap) {
  testing::World world;
  fs::create_directories(SettingsPath().parent_path());
  // Keys match in either case and blanks round a path are cut. XY is no single letter and F has no
  // path, so both are passed over; with C set beforehand, three letters remain.
  std::ofstream(SettingsPath(), std::ios::binary) << "[drives]\r\nd=/srv/velkarin\r\nE = /mnt/e \r\nXY=/nope\r\nF=\r\n";
  platform::DriveMap map;
  map.Set('C', "/c");
  ApplyDriveSettings(map);
  EXPECT_EQ(map.Root('C'), fs::path("/c"));
  EXPECT_EQ(map.Root('D'), fs::path("/srv/velkarin"));
  EXPECT_EQ(map.Root('E'), fs::path("/mnt/e"));
  EXPECT_FALSE(map.Root('F'));
  EXPECT_EQ(map.Letters().size(), 3u);
}

}  // namespace
}  // namespace tesselin

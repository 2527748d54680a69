/*
 * Checks how the meeting rooms of a forum are read from its list file and how the paths and list
 * texts for them are formed. A line is a room when it begins with a number above zero, and the
 * rooms keep the order of the file.
 */
#include "forum/meeting_rooms.h"

#include <gtest/gtest.h>

#include "support/scripted_ui.h"
#include "support/world.h"

namespace tesselin {
namespace {

using testing::CrLf;
using testing::Sjis;
using testing::World;

// Blanks, tabs and one sign may stand before the digits. Numbers too large for an int stop at its
// limits, and 65537 must not become 1, as it would in 16 bits.
TEST(MeetingRoomsTest, TheRoomNumberIsTheLeadingNumberWithoutWrapping) {
  const struct {
    const char* line;
    int number;
  } cases[] = {
      {"  3 ようこそ", 3},
      {"\t12 話題", 12},
      {"+7 会議", 7},
      {"-3 過去", -3},
      {"話題 5", 0},
      {"", 0},
      {"   ", 0},
      {"65537 大部屋", 65537},
      {"007", 7},
      {"99999999999 巨大", INT_MAX},
      {"-99999999999", INT_MIN},
      {"- 3", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(RoomNumber(Sjis(c.line)), c.number) << c.line;
}

TEST(MeetingRoomsTest, RoomsAreTheLinesNumberedAboveZeroInFileOrder) {
  World world;
  world.Write("C:\\V\\LIST\\FSTAR.MES", CrLf({Sjis("番号 会議室名"), Sjis("  3 観測"), Sjis("  1 ようこそ"),
                                              Sjis("  0 閉鎖"), Sjis(" -2 符号"), "", Sjis("65537 大部屋")}));
  std::vector<MeetingRoom> rooms = ReadMeetingRooms("C:\\V\\LIST\\FSTAR.MES");
  ASSERT_EQ(rooms.size(), 3u);
  EXPECT_EQ(rooms[0].number, 3);
  EXPECT_EQ(rooms[0].line, Sjis("  3 観測"));
  EXPECT_EQ(rooms[1].number, 1);
  EXPECT_EQ(rooms[2].number, 65537);
}

TEST(MeetingRoomsTest, TheLaterPiecesOfALongLineAreNoRooms) {
  World world;
  // The second 127-byte piece of the first line begins with digits.
  std::string longLine = "  4 " + std::string(123, 'x') + "55 not a room";
  world.Write("C:\\V\\LIST\\F.MES", CrLf({longLine, "  6 six"}));
  std::vector<MeetingRoom> rooms = ReadMeetingRooms("C:\\V\\LIST\\F.MES");
  ASSERT_EQ(rooms.size(), 2u);
  EXPECT_EQ(rooms[0].number, 4);
  EXPECT_EQ(rooms[0].line, longLine);
  EXPECT_EQ(rooms[1].number, 6);
}

TEST(MeetingRoomsTest, AMissingListFileHasNoRooms) {
  World world;
  EXPECT_TRUE(ReadMeetingRooms("C:\\V\\LIST\\NONE.MES").empty());
  // A directory under the name of a list file gives no rooms either, just like a missing file.
  world.MakeDir("C:\\V\\LIST\\DIR.MES");
  EXPECT_TRUE(ReadMeetingRooms("C:\\V\\LIST\\DIR.MES").empty());
}

TEST(MeetingRoomsTest, PathsAndItemTexts) {
  PatrolScript script;
  script.forumDir = "C:\\V\\FORUM\\";
  script.mesLibDir = "C:\\V\\LIST\\";
  ForumEntry entry;
  entry.name = "FSTAR";
  EXPECT_EQ(MeetingRoomListPath(script, entry), "C:\\V\\LIST\\FSTAR.MES");
  // Room numbers are padded to two digits and longer ones are written in full: 3 gives .M03 and
  // 100 gives .M100.
  EXPECT_EQ(PostFilePath(script, entry, 3), "C:\\V\\FORUM\\FSTAR.M03");
  EXPECT_EQ(PostFilePath(script, entry, 7), "C:\\V\\FORUM\\FSTAR.M07");
  EXPECT_EQ(PostFilePath(script, entry, 100), "C:\\V\\FORUM\\FSTAR.M100");
  EXPECT_EQ(PostFilePath(script, entry, 123), "C:\\V\\FORUM\\FSTAR.M123");
  EXPECT_EQ(RoomItemText(true, "  3 x"), Sjis("○   3 x"));
  EXPECT_EQ(RoomItemText(false, "  3 x"), Sjis("×   3 x"));
  // With an empty line the mark is left alone: a two-byte sign and a blank.
  EXPECT_EQ(RoomItemText(false, "").size(), kRoomMarkBytes);
}

}  // namespace
}  // namespace tesselin

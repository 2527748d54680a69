#pragma once
// A forum's meeting rooms and their post files: the rooms come from the meeting-room list
// file (mesLibDir + name + ".MES", which Velkarin writes: one line per room, beginning with
// the room number), the posts of room n are in forumDir + name + ".M" + n with at least two
// digits (".M03", ".M123").
#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "script/forum_entry.h"
#include "script/patrol_script.h"

namespace tesselin {

struct MeetingRoom {
  int number = 0;    // above 0
  std::string line;  // the whole list line, without its line end
};

// The leading decimal number of a list line: blanks and tabs skipped, an optional sign, then
// digits; 0 when there are none. A number beyond the range of int stays at its limit rather
// than wrapping (65537 is not room 1).
int RoomNumber(std::string_view line);

// The rooms of a meeting-room list file in file order: every line whose number is above 0.
// A line longer than one 127-byte chunk is one room line, so digits at the start of a later
// piece make no room. A missing or unreadable file has no rooms.
std::vector<MeetingRoom> ReadMeetingRooms(std::string_view dosPath);

std::string MeetingRoomListPath(const PatrolScript& script, const ForumEntry& entry);
std::string PostFilePath(const PatrolScript& script, const ForumEntry& entry, int room);

// The text of a room in the room list: a 3-byte mark, "○ " when posts are prepared for it,
// "× " when none are, then its list line.
std::string RoomItemText(bool hasPosts, std::string_view line);
inline constexpr size_t kRoomMarkBytes = 3;

}  // namespace tesselin

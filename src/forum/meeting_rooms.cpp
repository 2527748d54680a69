/*
 * Reads a forum's room list into numbered rooms, and builds the paths and list texts that belong
 * to them. RoomNumber decides which lines count as rooms.
 */
#include "forum/meeting_rooms.h"

#include <cstdio>

#include "platform/codec.h"
#include "platform/text_file.h"

namespace tesselin {

int RoomNumber(std::string_view line) {
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string_view::npos) return 0;
  bool negative = false;
  if (line[i] == '+' || line[i] == '-') negative = line[i++] == '-';
  long long value = 0;
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
    value = value * 10 + (line[i] - '0');
    if (value > INT_MAX) value = INT_MAX + 1LL;  // stays beyond the limit, never wraps
  }
  // The capped value INT_MAX + 1 is exactly the size of INT_MIN, so -2147483648 also comes out
  // right.
  if (negative) return value > INT_MAX ? INT_MIN : static_cast<int>(-value);
  return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

std::vector<MeetingRoom> ReadMeetingRooms(std::string_view dosPath) {
  std::vector<MeetingRoom> rooms;
  platform::ChunkReader in;
  if (in.Open(dosPath) != platform::OpenResult::Ok) return rooms;
  std::string line, chunk;
  // Closes the line gathered so far; it is cleared even when it makes no room, so nothing runs
  // into the next one.
  auto take = [&] {
    if (line.empty()) return;
    int number = RoomNumber(line);
    if (number > 0) rooms.push_back({number, line});
    line.clear();
  };
  while (in.ReadChunk(chunk)) {
    // A chunk without a line feed is only part of a line and is joined to what follows.
    bool ended = !chunk.empty() && chunk.back() == '\n';
    line.append(chunk, 0, ended ? chunk.size() - 1 : chunk.size());
    if (ended) take();
  }
  // The last line may have no line feed, so it is taken here.
  take();
  return rooms;
}

std::string MeetingRoomListPath(const PatrolScript& script, const ForumEntry& entry) {
  return script.mesLibDir + entry.name + ".MES";
}

std::string PostFilePath(const PatrolScript& script, const ForumEntry& entry, int room) {
  char suffix[24];
  // Two is a minimum width: 3 gives ".M03" and 123 gives ".M123".
  std::snprintf(suffix, sizeof suffix, ".M%02d", room);
  return script.forumDir + entry.name + suffix;
}

std::string RoomItemText(bool hasPosts, std::string_view line) {
  // The double-byte mark and the space must stay kRoomMarkBytes long.
  std::string text = platform::Sjis(hasPosts ? "○ " : "× ");
  text.append(line);
  return text;
}

}  // namespace tesselin

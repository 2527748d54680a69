#pragma once
// The forum editor's list: the lines of a forum's meeting-room and library list files, each
// with the room or library it stands for, and the numbers an items text names.
#include <string>
#include <string_view>
#include <vector>

namespace tesselin {

// What a line of the list stands for. Every line that is neither (a section header, a
// separator, the second piece of a long line, a number of 0 or less) is None.
enum class ListSection { None, Rooms, Libraries };

struct ForumListItem {
  ListSection kind = ListSection::None;
  long long number = 0;  // the room or library number; 0 for None
};

// Numbers the lines in order. A line beginning with "番号" opens a section, of rooms when it
// holds "未読", of libraries when it holds "登録済". Inside a section a line carries its
// leading number; a line that reads as 0 ends the section (so a header right after a room
// line ends the rooms and opens nothing). continued holds, per line, whether it continues
// the line before (a long line read in pieces); it may be shorter than lines.
std::vector<ForumListItem> NumberListLines(const std::vector<std::string>& lines, const std::vector<bool>& continued);

// The numbers an items text names: each item is cut at its first ":", its bytes up to the
// first digit are dropped and the rest is expanded as a number list ("1-3,7"). An item whose
// part before the ":" holds no digit names nothing.
std::vector<long long> NamedNumbers(std::string_view items);

}  // namespace tesselin

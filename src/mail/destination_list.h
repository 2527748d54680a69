#pragma once
// The destinations of personal mail (the user's address book) and the file that keeps them:
// the MAIL entry's ".MES" in the MES･LIB folder, one destination line per line.
//
// A destination line is the number, padded with spaces to 20 bytes (or followed by one
// space when it is 20 bytes or longer), then the note. It is split again at the first blank
// or tab, so a number that holds one would be cut there; the destination editor refuses such
// numbers, and lines already stored are split as they stand.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/whole_lines.h"

namespace tesselin {

class ForumEntry;
class PatrolScript;

inline constexpr size_t kMaxDestinationNumber = 80;
inline constexpr size_t kMaxDestinationNote = 40;
// The width a short number is padded to.
inline constexpr size_t kDestinationNumberWidth = 20;

struct Destination {
  std::string number;
  std::string note;
  bool operator==(const Destination&) const = default;
};

// The number as it starts a destination line: padded to 20 bytes, or followed by one space.
std::string PadDestinationNumber(std::string_view number);
// The destination line of a number and a note.
std::string DestinationLine(std::string_view number, std::string_view note);
// The number is everything up to the first blank or tab; the note is the rest after it,
// without its leading blanks and tabs.
Destination SplitDestinationLine(std::string_view line);

// Why a number cannot be stored (it would not come back as typed), or nothing when it can.
std::optional<std::string> RefuseDestinationNumber(std::string_view number);

// The order of the destination list: without regard to the case of single-byte letters
// (Windows ANSI upper case; double-byte characters compare by their bytes), texts equal in
// that way by their bytes. A total order of the line texts.
bool DestinationBefore(std::string_view a, std::string_view b);
// Puts lines in that order, each line upper-cased once (not at every comparison).
void SortDestinations(std::vector<std::string>& lines);
// Where a line goes in a list kept in that order: after every line that does not come after
// it, so that equal lines keep the order they were added in.
size_t SortedPosition(const std::vector<std::string>& sorted, std::string_view line);
// Adds a line at its sorted place; returns the place.
size_t AddSorted(std::vector<std::string>& sorted, std::string line);

// mesLibDir + the entry's name + ".MES".
std::string DestinationFilePath(const PatrolScript& script, const ForumEntry& entry);
// Every non-empty line of the file, whole however long, in file order (nothing when it
// cannot be read).
std::vector<std::string> ReadDestinationFile(const std::string& path);
// The same, telling whether the file could be read, and where a Ctrl-Z ended the reading.
platform::LinesRead ReadDestinationFile(const std::string& path, std::vector<std::string>& lines,
                                        platform::EndMark* endMark);
// Writes the lines, each with a line end, through a replacement file: the old file stays as
// it was unless the whole new one was written. False on failure.
bool WriteDestinationFile(const std::string& path, const std::vector<std::string>& lines);
// The destination lines of a file read again after another program changed it, with the
// window's own changes done to them: each removed line taken out once (when still there),
// each added line put at its sorted place. The lines come back in the list's order.
std::vector<std::string> MergeDestinationChanges(std::vector<std::string> lines, const std::vector<std::string>& added,
                                                 const std::vector<std::string>& removed);
// The question asked when the destination file changed since the window read it.
std::string DestinationsChangedQuestion(const std::string& path);

// What the user is told when WriteDestinationFile failed, and its caption.
std::string DestinationWriteFailedMessage(const std::string& path);
std::string DestinationWriteFailedCaption();
// What the user is told when the file is there but cannot be read (its destinations are not
// shown), and when changed destinations are then not saved: a write would replace what
// could not be read.
std::string DestinationUnreadableMessage(const std::string& path);
std::string DestinationNotReplacedMessage(const std::string& path);
// The question before a save drops the bytes behind a Ctrl-Z (the caption is the write's).
std::string DestinationEndMarkQuestion(const std::string& path, const platform::EndMark& endMark);

}  // namespace tesselin

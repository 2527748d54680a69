#pragma once
// Text files read line by line with every line whole, however long: the lists a person or
// Velkarin keeps (destinations, library titles), whose lines are written back as they came.
// The reading is the chunk reader's (CR LF read as LF, a Ctrl-Z the end of the text); only
// the 127-byte pieces of a long line are joined again.
#include <string>
#include <string_view>
#include <vector>

namespace tesselin::platform {

enum class LinesRead {
  Ok,
  Missing,     // nothing at the path
  Unreadable,  // something there that cannot be read as a file (see LastFileError)
  Failed,      // a read error part way: the lines read before it are kept
};

// Where a Ctrl-Z ended the reading with bytes behind it, which a write of the lines read
// would drop.
struct EndMark {
  long line = 0;        // 1-based line of the Ctrl-Z; 0 when none hides bytes
  long long bytes = 0;  // the bytes after it
  bool HidesBytes() const { return bytes > 0; }
};

// Every non-empty line, in file order, without its line end. The memory taken stays near
// the file's size: a line far longer than a buffer is measured before it is read, and
// every line is kept in a string of its own length.
LinesRead ReadWholeLines(std::string_view dosPath, std::vector<std::string>& lines, EndMark* endMark = nullptr);

}  // namespace tesselin::platform

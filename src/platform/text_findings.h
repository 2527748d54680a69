#pragma once
// What the chunk reader does not give back of a text file as it stands: the bytes behind a
// Ctrl-Z that ends the text, and the lines it reads as several 127-byte pieces. A writer
// that rewrites what was read drops the former and, where it writes the pieces as lines,
// splits the latter; the windows ask before that, and "--check" reports it.
#include <functional>
#include <string_view>
#include <vector>

#include "platform/text_file.h"
#include "platform/whole_lines.h"

namespace tesselin::platform {

// A line the reader takes in pieces: 127 bytes or more before its line end.
struct SplitLine {
  long line = 0;        // 1-based
  long long bytes = 0;  // its text, without the line end
  long pieces = 0;      // the chunks it is read as
  bool operator==(const SplitLine&) const = default;
};

struct TextFindings {
  OpenResult opened = OpenResult::Missing;
  bool readFailed = false;
  EndMark endMark;
  std::vector<SplitLine> splitLines;  // in file order
  bool Any() const { return endMark.HidesBytes() || !splitLines.empty(); }
};

// Reads the file as the chunk reader does. `seen`, when given, is handed every chunk with
// the number of the line it belongs to, so that a caller can tell which lines lie where.
TextFindings FindTextFindings(std::string_view dosPath,
                              const std::function<void(std::string_view chunk, long line)>& seen = {});

}  // namespace tesselin::platform

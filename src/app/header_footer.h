#pragma once
// The header and footer lines of the script between the lists of the model and the text of
// their boxes. Only hard line ends end a line: where a box wraps a long line is a matter of
// its width and font, not of the script.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tesselin {

// The longest line the script reader takes in one piece: it reads 127 bytes at a time, the
// line end included.
inline constexpr size_t kMaxScriptLine = 126;

// The box text: every line followed by CR LF; an empty list gives an empty text.
std::string JoinScriptLines(const std::vector<std::string>& lines);

// The hard lines of a box text (ended by CR LF, LF or CR), with trailing lines that are
// empty or hold only blanks and tabs removed; blank lines between others stay.
std::vector<std::string> TakeScriptLines(std::string_view text);

// Removes the empty lines: the script reader skips them, so they would be gone after the next
// load (a line of blanks is read back as it stands). Gives the number removed.
size_t RemoveEmptyLines(std::vector<std::string>& lines);

// Why a line cannot stand in the header or the footer.
enum class ScriptLineFault {
  TooLong,    // over kMaxScriptLine bytes: more than one piece for the reader
  Separator,  // a header line beginning "*---" ends the header when the script is read
};
struct RefusedLine {
  size_t index = 0;  // 0-based
  ScriptLineFault fault;
};
std::optional<RefusedLine> FindRefusedLine(const std::vector<std::string>& lines, bool header);

}  // namespace tesselin

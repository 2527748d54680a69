#pragma once
// Message bodies between their stored lines and the text of a body box.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/ui.h"

namespace tesselin {

using BodyLines = std::vector<std::string>;

// The longest line taken from a body box, in bytes.
inline constexpr size_t kMaxBodyLine = 128;

// The text for a body box L columns wide: stored lines that the box had wrapped are joined
// again (a line of L bytes or more, or of L-1 bytes before a line that begins with a
// double-byte character), every other line ends with CR LF, and so does the last one.
// An empty line never continues, nor does a line onto an empty next line, so blank lines
// survive an edit.
std::string JoinForDisplay(const BodyLines& lines, int lineLength);

// The body lines of a box text as a box L columns wide shows it: every display line, soft
// wrap or hard line end, becomes one stored line, with trailing blank lines (empty, or only
// half-width spaces and tabs) dropped. A display line longer than kMaxBodyLine bytes (only
// possible with L above it) is taken as several lines, never splitting a double-byte character.
BodyLines TakeLines(std::string_view boxText, int lineLength);
BodyLines TakeDisplayLines(const std::vector<std::string>& displayLines);

// A body line that the message file would read back as something else than body text.
struct MisreadBodyLine {
  size_t index = 0;     // 0-based line number
  std::string keyword;  // the keyword it begins with
};

// The keywords that split a message file into blocks and titles: "SUB:" and "/POST".
const std::vector<std::string>& BlockKeywords();

// The kinds of message block, by the keyword lines their readers take from a body.
enum class MessageKind {
  Plain,  // sysop mail, bulletin-board messages, HP posts: the block keywords only
  Mail,   // personal mail: also "TO:", "*@*", "FILE:", "TITL:", "FROM:"
  Post,   // meeting-room and PATIO posts: also "RE:"
  Bbs,    // BBS posts: also "KEY:"
};
// The keywords that no body line of the kind may begin with: the block keywords and the
// kind's own field keywords, which its reader would take as fields ("TO: 123" would send a
// mail elsewhere).
const std::vector<std::string>& BodyKeywords(MessageKind kind);

// The first body line that would be read back as one of the keywords. Lines are read back
// in chunks of at most 127 bytes, so every chunk of a long line counts as a line start.
std::optional<MisreadBodyLine> FindMisreadBodyLine(const BodyLines& lines,
                                                   const std::vector<std::string>& keywords = BlockKeywords());

// The message that tells the user which body line cannot be saved and why.
std::string MisreadBodyLineMessage(const MisreadBodyLine& misread, std::string_view lineText);
// Its caption.
std::string MisreadBodyLineCaption();

// The last check before an editor saves its body: when a line would be misread, the user is
// told which (OK button) and the result is false, so that the editor stays open.
bool CheckBodyLines(ui::Ui& ui, const BodyLines& lines, const std::vector<std::string>& keywords = BlockKeywords());

}  // namespace tesselin

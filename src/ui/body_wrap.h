#pragma once
// The wrap of a message body box: a display line holds at most L half-width columns; a
// single-byte character takes one column, a double-byte character two and is never split.
// The box shows these lines and the editor stores them, so what the user saw is what is
// written.
#include <string>
#include <string_view>
#include <vector>

namespace tesselin::ui {

// The rule, character by character: fed the width of each character of a hard line in turn
// (1 or 2 columns), it says which ones start a new display line. The byte functions below and
// the Qt body box both wrap through it.
class BodyWrap {
 public:
  explicit BodyWrap(int columns) : columns_(columns < 1 ? 1 : static_cast<size_t>(columns)) {}
  // True when a character of this width begins a new display line (never the first one).
  bool StartsLine(int width) {
    size_t w = static_cast<size_t>(width);
    bool starts = used_ > 0 && used_ + w > columns_;
    if (starts) used_ = 0;
    used_ += w;
    return starts;
  }

 private:
  size_t columns_;
  size_t used_ = 0;
};

// The columns a character shown in the box takes: one for what Shift-JIS holds in one byte
// (ASCII and the half-width katakana U+FF61 to U+FF9F), two for everything else.
inline int ColumnsOf(char32_t codePoint) {
  return codePoint < 0x80 || (codePoint >= 0xFF61 && codePoint <= 0xFF9F) ? 1 : 2;
}

// The display lines of one hard line (a line without its line end). A hard line that fills
// exactly L columns is one display line; an empty hard line is one empty display line.
// A double-byte character that does not fit starts the next display line; in a box narrower
// than two columns it stands alone on its line.
std::vector<std::string> WrapBodyLine(std::string_view line, int columns);

// The display lines of a box text whose hard lines end with CR LF, LF or CR. A text that ends
// with a line end has one more, empty, display line after it, where the caret would go.
std::vector<std::string> WrapBodyText(std::string_view text, int columns);

// Where display lines start inside a hard line: the byte offset of each, in order; the first
// is always 0. The Qt box uses it to place its soft line breaks.
std::vector<size_t> WrapPoints(std::string_view line, int columns);

}  // namespace tesselin::ui

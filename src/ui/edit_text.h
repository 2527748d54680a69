#pragma once
// The text of an edit box as a person sees it, and the user's edits taken back as bytes.
//
// Only what the user changed is encoded anew: the characters before and after the edit keep
// their bytes exactly, so CP932 twins (ED40 and FA5C ...) and bytes that do not decode
// survive an edit elsewhere in the field.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tesselin::ui {

// UTF-8 for display; bytes that do not decode show as U+FFFD.
std::string ShownText(std::string_view bytes);

struct MergedEdit {
  std::optional<std::string> bytes;  // nothing when the new text cannot be held in CP932
  std::string refused;               // then: the first character that CP932 cannot hold (UTF-8)
};

// The bytes of an edit box after the user changed its shown text into typed (UTF-8).
MergedEdit MergeEdit(std::string_view bytes, std::string_view typed);

// The same for a multi-line box that knows which of its hard lines the user touched: lines
// firstLine to lastLine of bytes (lines end at CR LF, CR or LF) became typedLines (UTF-8, lines
// joined by CR LF). Only those lines are compared and encoded, so a keystroke costs what its
// lines cost, not what the whole text costs. Nothing, with refused empty, when bytes has no
// such lines.
MergedEdit MergeLineEdit(std::string_view bytes, size_t firstLine, size_t lastLine, std::string_view typedLines);

// Where each line of bytes begins (lines end at CR LF, CR or LF; the first begins at 0), as
// MergeLineEdit counts them. A box that keeps these for its text finds a line without
// walking the text before it.
std::vector<size_t> LineStarts(std::string_view bytes);
// The end of the text of the line that begins at start: its CR or LF, or the end of bytes.
size_t LineTextEnd(std::string_view bytes, size_t start);

}  // namespace tesselin::ui

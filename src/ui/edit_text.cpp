#include "ui/edit_text.h"

#include <algorithm>
#include <vector>

#include "platform/codec.h"

namespace tesselin::ui {
namespace {

size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

size_t CharLength(std::string_view bytes, size_t at) {
  return (platform::IsLeadByte(static_cast<unsigned char>(bytes[at])) && at + 1 < bytes.size()) ? 2 : 1;
}

// The byte offsets where the CP932 characters of bytes begin, and the end.
std::vector<size_t> CharStarts(std::string_view bytes) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < bytes.size(); i += CharLength(bytes, i)) starts.push_back(i);
  starts.push_back(bytes.size());
  return starts;
}

// The shown text, and where each character's UTF-8 begins in it (one entry per CP932
// character, and the end).
struct Shown {
  std::string text;
  std::vector<size_t> starts;
};

Shown Decode(std::string_view bytes, size_t characters) {
  Shown shown;
  // Fast path: the whole text decodes and each character gives one code point.
  if (auto whole = platform::Cp932ToUtf8Exact(bytes)) {
    for (size_t i = 0; i < whole->size(); i += Utf8Length(static_cast<unsigned char>((*whole)[i])))
      shown.starts.push_back(i);
    if (shown.starts.size() == characters) {
      shown.starts.push_back(whole->size());
      shown.text = std::move(*whole);
      return shown;
    }
    shown.starts.clear();
  }
  // Character by character: a byte that does not decode shows as U+FFFD.
  std::vector<size_t> chars = CharStarts(bytes);
  for (size_t c = 0; c + 1 < chars.size(); ++c) {
    shown.starts.push_back(shown.text.size());
    shown.text += platform::Cp932ToUtf8(bytes.substr(chars[c], chars[c + 1] - chars[c]));
  }
  shown.starts.push_back(shown.text.size());
  return shown;
}

std::string FirstRefused(std::string_view utf8) {
  for (size_t i = 0; i < utf8.size();) {
    size_t n = std::min(Utf8Length(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
    std::string_view c = utf8.substr(i, n);
    if (!platform::Utf8ToCp932(c)) return std::string(c);
    i += n;
  }
  return {};
}

// The byte offset where the line after the one that begins at `start` begins (lines end at
// CR LF, CR or LF), or npos when that line is the last. A Shift-JIS second byte is never CR
// or LF.
size_t NextLine(std::string_view bytes, size_t start) {
  size_t end = LineTextEnd(bytes, start);
  if (end == bytes.size()) return std::string_view::npos;
  return end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
}

}  // namespace

std::string ShownText(std::string_view bytes) { return platform::Cp932ToUtf8(bytes); }

size_t LineTextEnd(std::string_view bytes, size_t start) {
  const char* p = bytes.data();
  size_t i = start;
  while (i < bytes.size() && p[i] != '\n' && p[i] != '\r') ++i;
  return i;
}

std::vector<size_t> LineStarts(std::string_view bytes) {
  std::vector<size_t> starts;
  for (size_t at = 0; at != std::string_view::npos; at = NextLine(bytes, at)) starts.push_back(at);
  return starts;
}

MergedEdit MergeEdit(std::string_view bytes, std::string_view typed) {
  const std::vector<size_t> chars = CharStarts(bytes);
  const size_t count = chars.size() - 1;
  const Shown shown = Decode(bytes, count);
  const std::string_view old = shown.text;

  // The characters before and after the edit: the longest common head and tail, whole
  // characters only, not overlapping.
  size_t head = 0;
  const size_t limit = std::min(old.size(), typed.size());
  while (head < limit && old[head] == typed[head]) ++head;
  // The characters that end within the head matched whole.
  size_t headChars = std::upper_bound(shown.starts.begin(), shown.starts.end(), head) - shown.starts.begin() - 1;
  headChars = std::min(headChars, count);
  const size_t headBytes = shown.starts[headChars];

  size_t tail = 0;
  while (tail < limit - headBytes && old[old.size() - 1 - tail] == typed[typed.size() - 1 - tail]) ++tail;
  size_t tailStart = old.size() - tail;  // the first byte of the tail in the shown text
  size_t tailChar = std::lower_bound(shown.starts.begin() + headChars, shown.starts.end(), tailStart) -
                    shown.starts.begin();
  const size_t tailBytes = old.size() - shown.starts[tailChar];

  std::string_view middle = typed.substr(headBytes, typed.size() - headBytes - tailBytes);
  auto encoded = platform::Utf8ToCp932(middle);
  if (!encoded) return {std::nullopt, FirstRefused(middle)};
  std::string out;
  out.reserve(bytes.size() + encoded->size());
  out.append(bytes.substr(0, chars[headChars]));
  out += *encoded;
  out.append(bytes.substr(chars[tailChar]));
  return {out, {}};
}

MergedEdit MergeLineEdit(std::string_view bytes, size_t firstLine, size_t lastLine, std::string_view typedLines) {
  if (lastLine < firstLine) return {};
  size_t start = 0;
  for (size_t line = 0; line < firstLine && start != std::string_view::npos; ++line) start = NextLine(bytes, start);
  size_t last = start;
  for (size_t line = firstLine; line < lastLine && last != std::string_view::npos; ++line) last = NextLine(bytes, last);
  if (last == std::string_view::npos) return {};
  const size_t end = LineTextEnd(bytes, last);

  MergedEdit merged = MergeEdit(bytes.substr(start, end - start), typedLines);
  if (!merged.bytes) return merged;
  std::string out;
  out.reserve(start + merged.bytes->size() + (bytes.size() - end));
  out.append(bytes.substr(0, start));
  out += *merged.bytes;
  out.append(bytes.substr(end));
  return {std::move(out), {}};
}

}  // namespace tesselin::ui

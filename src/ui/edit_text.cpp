#include "ui/edit_text.h"

#include <vector>

#include "platform/codec.h"

namespace tesselin::ui {
namespace {

struct Piece {
  std::string_view bytes;  // one CP932 character (or one byte that is not one)
  std::string shown;       // its UTF-8
};

size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

std::vector<std::string_view> SplitCharacters(std::string_view bytes) {
  std::vector<std::string_view> out;
  for (size_t i = 0; i < bytes.size();) {
    size_t n = (platform::IsLeadByte(static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size()) ? 2 : 1;
    out.push_back(bytes.substr(i, n));
    i += n;
  }
  return out;
}

std::vector<Piece> Pieces(std::string_view bytes) {
  std::vector<Piece> pieces;
  std::vector<std::string_view> chars = SplitCharacters(bytes);
  // Fast path: the whole text decodes and each character gives one code point.
  if (auto whole = platform::Cp932ToUtf8Exact(bytes)) {
    std::string_view rest = *whole;
    bool fits = true;
    for (std::string_view c : chars) {
      if (rest.empty()) { fits = false; break; }
      size_t n = std::min(Utf8Length(static_cast<unsigned char>(rest[0])), rest.size());
      pieces.push_back({c, std::string(rest.substr(0, n))});
      rest.remove_prefix(n);
    }
    if (fits && rest.empty()) return pieces;
    pieces.clear();
  }
  for (std::string_view c : chars) pieces.push_back({c, platform::Cp932ToUtf8(c)});
  return pieces;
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

}  // namespace

std::string ShownText(std::string_view bytes) { return platform::Cp932ToUtf8(bytes); }

MergedEdit MergeEdit(std::string_view bytes, std::string_view typed) {
  std::vector<Piece> pieces = Pieces(bytes);
  size_t head = 0, headLen = 0;
  while (head < pieces.size() && typed.substr(headLen).starts_with(pieces[head].shown)) {
    headLen += pieces[head].shown.size();
    ++head;
  }
  size_t tail = pieces.size(), tailLen = 0;
  while (tail > head) {
    const std::string& shown = pieces[tail - 1].shown;
    if (typed.size() - headLen - tailLen < shown.size()) break;
    if (typed.substr(typed.size() - tailLen - shown.size(), shown.size()) != shown) break;
    tailLen += shown.size();
    --tail;
  }
  std::string_view middle = typed.substr(headLen, typed.size() - headLen - tailLen);
  auto encoded = platform::Utf8ToCp932(middle);
  if (!encoded) return {std::nullopt, FirstRefused(middle)};
  std::string out;
  for (size_t i = 0; i < head; ++i) out += pieces[i].bytes;
  out += *encoded;
  for (size_t i = tail; i < pieces.size(); ++i) out += pieces[i].bytes;
  return {out, {}};
}

}  // namespace tesselin::ui

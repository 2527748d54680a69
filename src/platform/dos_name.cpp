#include "platform/dos_name.h"

#include <string>

#include "platform/codec.h"

namespace tesselin::platform {
namespace {

bool IsPlainByte(unsigned char c) {
  if (c <= 0x20 || c == 0x7f || c == 0x80 || c == 0xa0 || c >= 0xfd) return false;
  return std::string_view("\"*+,./:;<=>?[\\]|").find(static_cast<char>(c)) == std::string_view::npos;
}

bool IsTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xfc && c != 0x7f; }

// The characters of a base name or an extension; false on a byte that may not stand in one.
bool IsPlainPart(std::string_view part, size_t maxBytes) {
  if (part.empty() || part.size() > maxBytes) return false;
  for (size_t i = 0; i < part.size(); ++i) {
    auto c = static_cast<unsigned char>(part[i]);
    if (IsLeadByte(c)) {
      // A double-byte character is taken whole: its second byte may look like "\" or "|".
      if (i + 1 == part.size() || !IsTrailByte(static_cast<unsigned char>(part[i + 1]))) return false;
      ++i;
    } else if (!IsPlainByte(c)) {
      return false;
    }
  }
  return true;
}

bool IsDeviceName(std::string_view base) {
  std::string upper = AnsiUpper(base);
  if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL") return true;
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '1' &&
         upper[3] <= '9';
}

}  // namespace

bool IsPlainDosName(std::string_view component) {
  // No second byte of a double-byte character lies below 0x40, so a "." is always a dot.
  const size_t dot = component.find('.');
  std::string_view base = component.substr(0, dot);
  if (!IsPlainPart(base, 8) || IsDeviceName(base)) return false;
  return dot == std::string_view::npos || IsPlainPart(component.substr(dot + 1), 3);
}

}  // namespace tesselin::platform

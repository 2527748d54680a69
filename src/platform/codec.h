#pragma once
// Shift-JIS (CP932) <-> UTF-8, for text that meets a person and for host file names.
#include <optional>
#include <string>
#include <string_view>

namespace tesselin::platform {

// Bytes that do not decode become U+FFFD; the result is always valid UTF-8.
std::string Cp932ToUtf8(std::string_view sjis);
// Exact decode: nothing when any byte sequence is not CP932.
std::optional<std::string> Cp932ToUtf8Exact(std::string_view sjis);
// Nothing when the text holds a character that CP932 cannot represent.
std::optional<std::string> Utf8ToCp932(std::string_view utf8);

// The program's own texts, written as UTF-8 literals in the source, as the Shift-JIS bytes
// they stand for. This is the one way to write a text of the program. A text CP932 cannot
// hold is a mistake in the source: the program stops with a message on standard error.
std::string Sjis(std::string_view utf8);

// Letter case as Windows ANSI treats Shift-JIS text: single-byte letters become capitals,
// double-byte characters (whose second byte may look like a letter) stay as they are.
std::string AnsiUpper(std::string_view sjis);

// True for the first byte of a double-byte CP932 character.
inline bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

}  // namespace tesselin::platform

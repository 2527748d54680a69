#pragma once
// Letter case of Shift-JIS text as Windows ANSI treats it: single-byte letters change,
// double-byte characters (whose second byte may look like a letter) stay as they are.
#include <string>
#include <string_view>

namespace tesselin::ui {

std::string AnsiUpper(std::string_view sjis);

}  // namespace tesselin::ui

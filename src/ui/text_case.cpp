/*
 * Upper-cases the letters a to z in a copy of the text, stepping over double-byte characters.
 */
#include "ui/text_case.h"

#include "platform/codec.h"

namespace tesselin::ui {

std::string AnsiUpper(std::string_view sjis) {
  std::string out(sjis);
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (platform::IsLeadByte(c)) {
      // After a lead byte that ends the text, i passes the size and the loop stops.
      ++i;  // its trail byte stays
    } else if (c >= 'a' && c <= 'z') {
      out[i] = static_cast<char>(c - 'a' + 'A');
    }
  }
  return out;
}

}  // namespace tesselin::ui

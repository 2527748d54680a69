/*
 * Prepares a text box for a line length and works out the pixel change in width that the length
 * needs.
 */
#include "ui/text_box_width.h"

#include "ui/dialog.h"

namespace tesselin::ui {

void FitTextBoxWidth(Dialog&, EditBox& box, int lineLength, const std::optional<platform::LogicalFont>& font) {
  box.SetFont(font);
  box.SetColumns(lineLength + 1);
  box.SetText({});
  box.SetModified(false);
}

int WidthChange(int clientWidth, int digitsShown, int lineLength) {
  if (digitsShown < 1 || digitsShown == lineLength) return 0;
  // Whole pixels per digit: 500 pixels showing 50 digits give 10 each, so length 72 needs 730, a
  // change of 230.
  return (clientWidth / digitsShown) * (lineLength + 1) - clientWidth;
}

const char* WidthTestLine() {
  return "1234567890123456789012345678901234567890123456789012345678901234567890"
         "123456789012345678901234567890";
}

}  // namespace tesselin::ui

#pragma once
// Sizing a message text box to the line length: L half-width columns of the editing font.
#include <optional>

#include "platform/logical_font.h"

namespace tesselin::ui {

class Dialog;
class EditBox;

// Prepares a multi-line message text box: it gets the editing font (nothing: the dialog's
// font) and asks to be as wide as lineLength + 1 digits of it, which the backend does by
// widening the box and its dialog; its text is cleared and its modified flag too.
void FitTextBoxWidth(Dialog& dialog, EditBox& box, int lineLength, const std::optional<platform::LogicalFont>& font);

// The width rule in pixels: a box whose client area is clientWidth wide and whose first line
// shows digitsShown digits of the test line changes its width by the returned amount so
// that it holds lineLength + 1 digits. 0 when it already fits or nothing was shown.
int WidthChange(int clientWidth, int digitsShown, int lineLength);

// The test line the box is measured with: "1234567890" ten times.
const char* WidthTestLine();

}  // namespace tesselin::ui

#pragma once
// The frame of a dialog's window: where it appears (its stored position, or centred on the
// screen), its moves and minimised state told back to the dialog, and the items the dialog
// adds to its system menu, offered in the window's context menu (a right click on the window).
class QDialog;

namespace tesselin::ui {
class Dialog;
}

namespace tesselin::qt {

// Called once the dialog is open and before its window is shown.
void ApplyWindowFrame(QDialog& window, ui::Dialog& dialog);

}  // namespace tesselin::qt

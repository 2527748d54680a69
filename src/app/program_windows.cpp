#include "app/program_windows.h"

namespace tesselin {

MainWindows ProgramWindows() {
  MainWindows windows;
  // The editors of the entry kinds (forum, personal mail, HP, PATIO, BBS), the name editor,
  // the top menu and the about window are set here as each of them is built.
  return windows;
}

ChooseFile ProgramFileChooser(ui::Ui&) {
  // Until the file chooser is built every choice counts as cancelled.
  return {};
}

}  // namespace tesselin

#pragma once
// The program's own windows joined to the main window and to the start-up: the one place
// where each window plugs in as it is built.
#include "app/main_dialog.h"
#include "ui/services.h"

namespace tesselin {

// The windows the main window opens.
MainWindows ProgramWindows();
// The program's file chooser.
ui::ChooseFile ProgramFileChooser(ui::Ui& ui);

}  // namespace tesselin

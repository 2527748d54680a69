#pragma once
// The program's own windows joined to the main window and to the start-up: the one place
// where each window plugs in as it is built.
#include "app/main_dialog.h"
#include "areas/area_windows.h"
#include "table/table_settings.h"
#include "ui/ui.h"

namespace tesselin {

// The windows the main window opens.
MainWindows ProgramWindows();
// The windows the PATIO and HP windows open.
AreaWindows ProgramAreaWindows();
// The program's file chooser.
ChooseFile ProgramFileChooser(ui::Ui& ui);

}  // namespace tesselin

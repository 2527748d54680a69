#pragma once
// The application: loads the script with its environment (asking for new paths while it
// does not load), shows the main window, and writes the script when the user leaves with
// save-and-exit.
#include "app/environment.h"
#include "app/main_dialog.h"
#include "app/options.h"
#include "script/patrol_script.h"
#include "ui/services.h"

namespace tesselin {

class TesselinApp {
 public:
  enum class Outcome {
    NotLoaded,  // the user gave up after a failed load: no window was shown
    Cancelled,  // left without saving
    Saved,      // left with the script written
  };

  TesselinApp(ui::Services& services, Environment env, MainWindows windows);

  // The start-up sequence, from the first load to the end of the program.
  Outcome Run();

  PatrolScript& Script() { return script_; }

 private:
  ui::Services& services_;
  Environment env_;
  MainWindows windows_;
  PatrolScript script_;
};

// The windowed program of taken options: TesselinApp with the program's windows and the
// table of --table. Returns the exit status: kExitFailed when no script was loaded (the user
// gave up), kExitOk when the user left the main window, with or without saving.
int RunWindowed(ui::Services& services, const Options& options);

}  // namespace tesselin

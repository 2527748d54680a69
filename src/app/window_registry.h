#pragma once
// The one list of the program's windows: its resource number, a name and how to make it on
// the demo data. The PNG renderer (tools/render_windows), the layout test and the help-page
// test read it, so a new window is one more entry in window_registry.cpp (in resource order).
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "script/patrol_script.h"
#include "ui/dialog.h"
#include "ui/services.h"

namespace tesselin {

struct RegisteredWindow {
  int resource;
  const char* name;  // the PNG file name stem, e.g. "129-forum-edit"
  // Builds the window on the loaded demo script, ready to be shown. It asks nothing and
  // writes no file while it is made.
  std::function<std::unique_ptr<ui::Dialog>(ui::Services&, PatrolScript&)> make;
};

const std::vector<RegisteredWindow>& WindowRegistry();

// Maps drive C onto the demo folder (examples/demo), points the settings at settingsFile
// (which is replaced, naming the demo's table file C:\V\DEMO.TBL) and loads the demo script,
// asking nothing and writing nothing into the demo folder. False when it does not load.
bool LoadDemoScript(const std::filesystem::path& demoFolder, const std::filesystem::path& settingsFile,
                    PatrolScript& script);

}  // namespace tesselin

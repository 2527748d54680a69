#pragma once
// Loading the script together with its environment: the table file's ID and directories,
// the line length and the editing font of the settings file; and the start-up load with its
// retry loop.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "script/patrol_script.h"
#include "table/table_settings.h"
#include "ui/services.h"

namespace tesselin {

// How the script is to be loaded. The windows and questions go through the ui::Services
// the caller passes.
struct Environment {
  // A table file to use in place of [FILE] TABLE (the --table option). When it passes the
  // check it is recorded in [FILE] TABLE, as a table file the user chose would be.
  std::string tablePath;
  // False for the read-only commands: the settings file is not written.
  bool writeSettings = true;
  // The window keeps a recovery file of the model (see RecoveryWriter) and offers the one
  // it finds at a load.
  bool keepRecovery = false;
  // The least time between two writes of the recovery file.
  std::chrono::milliseconds recoveryInterval = std::chrono::seconds(1);
};

// Fills the script's ID, its six directories, lineLength and editFont. False, with the
// script unchanged, when the user gave up choosing a table file. When table is given it
// receives the TableSettings that was used.
bool LoadEnvironment(PatrolScript& script, ui::Services& services, const Environment& env,
                     TableSettings* table = nullptr);
// LoadEnvironment, then the script's Load, then the load report (ShowLoadReport): what a
// save would change is told once. False when the user did not take a script whose Ctrl-Z hides
// bytes; nothing of it then stays in the model.
bool LoadScript(PatrolScript& script, ui::Services& services, const Environment& env);
// After a load in a terminal: when a Ctrl-Z in the middle of the script hides bytes that a save would drop,
// asks whether to use the script all the same. False when the user answered No.
bool AcceptEndMark(const PatrolScript& script, ui::Ui& ui);

// The path-settings command that the start-up offers after a failed load.
using PathSettingsCommand = std::function<void(PatrolScript&)>;
// LoadScript until it succeeds; after each failure the user is asked whether to set the
// paths again. False when the user answered No (the program is to end without a window).
bool LoadAtStartup(PatrolScript& script, ui::Services& services, const Environment& env,
                   const PathSettingsCommand& pathSettings);

// The question after a failed load, without the script path in front, and its caption.
const std::string& LoadFailedQuestion();
const std::string& LoadFailedCaption();
// The question of AcceptEndMark, for the script path, the line and the bytes after the Ctrl-Z.
std::string EndMarkQuestion(const std::string& scriptPath, long line, long long bytes);

}  // namespace tesselin

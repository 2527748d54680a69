#pragma once
// The recovery file of a script: what a save would write, kept after every change of the
// model in a file of the program's own, so that a crash loses no edit. One file for each
// script path, under $XDG_STATE_HOME/tesselin/ (by default ~/.local/state/tesselin/),
// readable by the user alone. Its head says when it was written and how many bytes of
// which hash follow, so that a file cut or damaged is told from a whole one.
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "script/patrol_script.h"

namespace tesselin {

// $XDG_STATE_HOME/tesselin, or ~/.local/state/tesselin.
std::filesystem::path RecoveryFolder();
// The recovery file of the script at this host path (which need not exist yet).
std::filesystem::path RecoveryFileFor(const std::filesystem::path& scriptHost);
// The recovery file of the script's file, or nothing when its drive is not mapped.
std::optional<std::filesystem::path> RecoveryFileOf(const PatrolScript& script);

struct Recovery {
  std::time_t written = 0;
  std::string bytes;  // the script as a save would have written it
};

enum class RecoveryState {
  None,     // no recovery file
  Whole,    // read and whole
  Damaged,  // there, but cut, damaged, of another script or unreadable
};
RecoveryState ReadRecovery(const std::filesystem::path& file, const std::filesystem::path& scriptHost,
                           Recovery& recovery);

// Writes the recovery file as a whole through the one writer, mode 0600 in a folder of
// mode 0700; false (LastFileError says why) with the old file left as it was.
bool WriteRecovery(const std::filesystem::path& file, const std::filesystem::path& scriptHost, std::time_t written,
                   std::string_view bytes);
// Removes the file; true when it is gone.
bool RemoveRecovery(const std::filesystem::path& file);
// Renames a damaged file beside itself (NAME.damaged-YYYYMMDD-HHMMSS), never over another;
// the new path, or nothing when it cannot be moved.
std::optional<std::filesystem::path> SetRecoveryAside(const std::filesystem::path& file);

// What a save of the script would write, as bytes; nothing when it could not be made.
std::optional<std::string> ContentOf(PatrolScript& script);
// Loads the script's model from recovery bytes (the script file is not looked at).
bool LoadRecovery(PatrolScript& script, std::string_view bytes);

}  // namespace tesselin

#pragma once
// The program's command line, shared by the command-line mode and the windowed program.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tesselin {

enum class Command { Window, List, Check, Save, Diff, Help, Version };

struct Options {
  Command command = Command::Window;
  std::optional<std::filesystem::path> settingsFile;  // --settings FILE (a host path)
  std::string table;                                  // --table PATH as given
  std::vector<std::string> drives;                    // --drive X=DIR, in order
  // Filled by ApplyOptions: the table file as a DOS path (Shift-JIS), empty without --table.
  std::string tableDosPath;
  // Arguments the program does not know (the window toolkit's own), program name first.
  std::vector<std::string> rest;
  // The process ends once the command has run (not so for a test that runs commands).
  bool processEndsWithCommand = false;
};

struct ParsedOptions {
  Options options;
  std::string error;  // empty when the command line was understood
};
ParsedOptions ParseOptions(const std::vector<std::string>& args);

// Makes the options take effect: the settings file, the drive map (Wine's, then the
// [DRIVES] section, then --drive) and the table path. False with a message when an option
// cannot be used.
bool ApplyOptions(Options& options, std::string& error);

// The DOS path of a host path on one of the mapped drives; nothing when no drive holds it.
std::optional<std::string> DosPathForHost(const std::filesystem::path& host);

// A few lines for --help (UTF-8).
const char* HelpText();
// The program's version, as the project states it ("0.2").
const char* VersionText();

}  // namespace tesselin

#pragma once
// The program's settings file TESSELIN.INI: where it lives, its keys and their defaults,
// the text form of the editing font, and the [DRIVES] section of the drive map.
//
// Every part of the program reads and writes settings only through these functions and
// only with the keys below. The file is a host path (not a DOS path); its values are
// Shift-JIS bytes.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/drive_map.h"
#include "platform/logical_font.h"
#include "ui/ui.h"

namespace tesselin {

namespace settings {
// [WINDOW] the main window's position: SET 0 means none stored (centre the window).
inline constexpr std::string_view kWindow = "WINDOW";
inline constexpr std::string_view kSet = "SET";
inline constexpr std::string_view kLeft = "LEFT";
inline constexpr std::string_view kTop = "TOP";
// [EDIT] the message text boxes: LEN characters per line (0 taken as 72), FONT.
inline constexpr std::string_view kEdit = "EDIT";
inline constexpr std::string_view kLen = "LEN";
inline constexpr std::string_view kFont = "FONT";
// [FILE] TABLE: full DOS path of the table file.
inline constexpr std::string_view kFile = "FILE";
inline constexpr std::string_view kTable = "TABLE";
// [DRIVES] X=/host/folder: which host folder a DOS drive letter stands for.
inline constexpr std::string_view kDrives = "DRIVES";

inline constexpr int kDefaultLineLength = 72;
inline constexpr std::string_view kDefaultFont = "TERMINAL,-14,0,0,0,400,0,0,0,128,0,0,0,0";
inline constexpr std::string_view kDefaultTable = "*.TBL";
inline constexpr std::string_view kFileName = "TESSELIN.INI";
}  // namespace settings

// $XDG_CONFIG_HOME/tesselin/TESSELIN.INI, or ~/.config/tesselin/TESSELIN.INI.
std::filesystem::path DefaultSettingsPath();
// Chooses the settings file (--settings FILE); nothing returns to the default.
void SetSettingsPath(std::optional<std::filesystem::path> path);
std::filesystem::path SettingsPath();

int GetSettingInt(std::string_view section, std::string_view key, int fallback);
// For the keys whose values may be negative ([WINDOW] LEFT and TOP): "-N" reads as -N.
int GetSignedSettingInt(std::string_view section, std::string_view key, int fallback);
bool WriteSettingInt(std::string_view section, std::string_view key, int value);
// At most 259 bytes of the value are used.
std::string GetSettingString(std::string_view section, std::string_view key, std::string_view fallback);
bool WriteSettingString(std::string_view section, std::string_view key, std::string_view value);

// A setting that could not be written is told where the user acted, with the settings
// file's path: in a message box, or on standard error once no window is left (at leaving).
std::string SettingsNotWrittenMessage();  // Shift-JIS
void TellSettingsNotWritten(ui::Ui& ui);
void ReportSettingsNotWritten(std::FILE* err);

// [EDIT] LEN as the program uses it: 1 to 99. A value that reads as 0 (a missing key, no
// leading digit) stands for none and reads as 72, to be recorded; a value above 99 reads as
// 72 too, and is kept to be told.
struct LineLengthSetting {
  int length = settings::kDefaultLineLength;
  bool recorded = false;               // the file holds the length used: nothing to write
  std::optional<std::string> refused;  // the value the file holds, when it is above 99
};
inline constexpr int kMaxLineLength = 99;
LineLengthSetting ReadLineLength();
// What the user is told about a refused line length (Shift-JIS), and the same for a
// terminal (UTF-8, one line).
std::string LineLengthRefusedMessage(const std::string& value);
std::string LineLengthRefusedReport(const std::string& value);

// The editing font from its settings text: face (at most 31 bytes), height, width,
// escapement, orientation, weight, italic, underline, strikeout, charset. Reading stops at
// the first field that is not a number; what is not read stays 0.
platform::LogicalFont ParseEditFont(std::string_view text);
// The ten fields joined with ",".
std::string FormatEditFont(const platform::LogicalFont& font);

// Applies the [DRIVES] section of the settings file onto the map. Lines that are not a
// drive letter with a folder are skipped.
void ApplyDriveSettings(platform::DriveMap& map);

}  // namespace tesselin

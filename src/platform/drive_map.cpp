/*
 * Keeps a table from capital drive letters to host folders, each with the source that named it.
 * Set writes each entry and overwrites an earlier one, so the order of calls decides which source
 * wins. The lookups fold the letter to a capital as Set does and give nullopt for one that is not
 * mapped.
 */
#include "platform/drive_map.h"

#include <cctype>
#include <cstdlib>
#include <system_error>

namespace tesselin::platform {
namespace fs = std::filesystem;

// An empty variable counts as unset. A non-empty WINEPREFIX is taken even when its folder does not
// exist; HOME is not tried then.
std::optional<fs::path> DriveMap::WineDevicesFolder() {
  if (const char* prefix = std::getenv("WINEPREFIX"); prefix && *prefix) return fs::path(prefix) / "dosdevices";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".wine" / "dosdevices";
  return std::nullopt;
}

DriveMap DriveMap::FromWine() {
  DriveMap map;
  std::error_code ec;
  if (auto devices = WineDevicesFolder(); devices && fs::is_directory(*devices, ec)) {
    for (const auto& item : fs::directory_iterator(*devices, ec)) {
      std::string name = item.path().filename().string();
      // Two characters exactly: "c:" is a drive, while "c::", Wine's name for a raw device, is
      // passed over. is_directory follows the link, so a dangling one maps nothing.
      if (name.size() == 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])) &&
          fs::is_directory(item.path(), ec)) {
        map.Set(name[0], item.path(), DriveSource::Wine);
      }
    }
  }
  return map;
}

DriveMap DriveMap::FromEnvironment() {
  DriveMap map = FromWine();
  map.AddFallback();
  return map;
}

void DriveMap::Set(char letter, fs::path hostDir, DriveSource source) {
  roots_[static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))] = Drive{std::move(hostDir), source};
}

// Call it after the last source: a fallback C stays in the map when a later Set names only other
// letters.
void DriveMap::AddFallback() {
  if (roots_.empty()) Set('C', "/", DriveSource::Fallback);
}

std::optional<fs::path> DriveMap::Root(char letter) const {
  auto it = roots_.find(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
  if (it == roots_.end()) return std::nullopt;
  return it->second.root;
}

std::optional<DriveSource> DriveMap::Source(char letter) const {
  auto it = roots_.find(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
  if (it == roots_.end()) return std::nullopt;
  return it->second.source;
}

std::vector<char> DriveMap::Letters() const {
  std::vector<char> letters;
  for (const auto& [letter, drive] : roots_) letters.push_back(letter);
  return letters;
}

// The length test comes first, so that both indexes exist: "C=" is refused, "d=/data" maps D to
// /data.
bool DriveMap::SetFromText(const std::string& assignment, DriveSource source) {
  if (assignment.size() < 3 || assignment[1] != '=' || !std::isalpha(static_cast<unsigned char>(assignment[0])) ||
      assignment.find('\0') != std::string::npos)
    return false;
  Set(assignment[0], assignment.substr(2), source);
  return true;
}

std::string DescribeSource(DriveSource source) {
  switch (source) {
    case DriveSource::Wine: {
      // Read from the environment at this call; the map does not remember which folder it was
      // built from.
      auto folder = DriveMap::WineDevicesFolder();
      return "Wine (" + (folder ? folder->string() : std::string("dosdevices")) + ")";
    }
    case DriveSource::Settings:
      return "[DRIVES] of the settings file";
    case DriveSource::CommandLine:
      return "--drive";
    case DriveSource::Fallback:
      return "no drive named: the root folder";
  }
  return "?";
}

}  // namespace tesselin::platform

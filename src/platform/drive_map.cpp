#include "platform/drive_map.h"

#include <cctype>
#include <cstdlib>
#include <system_error>

namespace tesselin::platform {
namespace fs = std::filesystem;

namespace {
std::optional<fs::path> WineDosDevices() {
  if (const char* prefix = std::getenv("WINEPREFIX"); prefix && *prefix) return fs::path(prefix) / "dosdevices";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".wine" / "dosdevices";
  return std::nullopt;
}
}  // namespace

DriveMap DriveMap::FromEnvironment() {
  DriveMap map;
  std::error_code ec;
  if (auto devices = WineDosDevices(); devices && fs::is_directory(*devices, ec)) {
    for (const auto& item : fs::directory_iterator(*devices, ec)) {
      std::string name = item.path().filename().string();
      if (name.size() == 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])) &&
          fs::is_directory(item.path(), ec)) {
        map.Set(name[0], item.path());
      }
    }
  }
  if (!map.Root('C')) map.Set('C', "/");
  return map;
}

void DriveMap::Set(char letter, fs::path hostDir) {
  roots_[static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))] = std::move(hostDir);
}

std::optional<fs::path> DriveMap::Root(char letter) const {
  auto it = roots_.find(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
  if (it == roots_.end()) return std::nullopt;
  return it->second;
}

std::vector<char> DriveMap::Letters() const {
  std::vector<char> letters;
  for (const auto& [letter, root] : roots_) letters.push_back(letter);
  return letters;
}

bool DriveMap::SetFromText(const std::string& assignment) {
  if (assignment.size() < 3 || assignment[1] != '=' || !std::isalpha(static_cast<unsigned char>(assignment[0])))
    return false;
  Set(assignment[0], assignment.substr(2));
  return true;
}

}  // namespace tesselin::platform

#pragma once
// Which host folder each DOS drive letter stands for.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tesselin::platform {

class DriveMap {
 public:
  // Wine's $WINEPREFIX/dosdevices (or ~/.wine/dosdevices), where each "x:" link names drive X;
  // without Wine, drive C is the root folder.
  static DriveMap FromEnvironment();

  // letter is A..Z in either case.
  void Set(char letter, std::filesystem::path hostDir);
  void Clear() { roots_.clear(); }
  std::optional<std::filesystem::path> Root(char letter) const;
  // The mapped letters, A first.
  std::vector<char> Letters() const;
  // Parses "C=/some/dir" (as on the command line and in the [DRIVES] section).
  bool SetFromText(const std::string& assignment);

 private:
  std::map<char, std::filesystem::path> roots_;
};

}  // namespace tesselin::platform

#pragma once
// Which host folder each DOS drive letter stands for, and where each came from.
//
// The map is made in this order, each later source overriding a letter of an earlier one:
// Wine's $WINEPREFIX/dosdevices (or ~/.wine/dosdevices), where each "x:" link names drive X;
// the [DRIVES] section of the settings file; the --drive X=DIR options. Only when none of
// them names any drive, drive C is the root folder.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tesselin::platform {

enum class DriveSource { Wine, Settings, CommandLine, Fallback };

class DriveMap {
 public:
  // The drives of Wine's dosdevices folder; nothing when there is none.
  static DriveMap FromWine();
  // FromWine, with the fallback when it names no drive.
  static DriveMap FromEnvironment();
  // The folder FromWine reads, if the environment names one.
  static std::optional<std::filesystem::path> WineDevicesFolder();

  // letter is A..Z in either case.
  void Set(char letter, std::filesystem::path hostDir, DriveSource source = DriveSource::CommandLine);
  void Clear() { roots_.clear(); }
  // When no drive is mapped at all: drive C is the root folder.
  void AddFallback();
  std::optional<std::filesystem::path> Root(char letter) const;
  std::optional<DriveSource> Source(char letter) const;
  // The mapped letters, A first.
  std::vector<char> Letters() const;
  // Parses "C=/some/dir" (as in the [DRIVES] section). A folder with a NUL byte is refused.
  bool SetFromText(const std::string& assignment, DriveSource source = DriveSource::Settings);

 private:
  struct Drive {
    std::filesystem::path root;
    DriveSource source;
  };
  std::map<char, Drive> roots_;
};

// Where a drive came from, in words (ASCII): "Wine (/home/me/.wine/dosdevices)", "[DRIVES]
// of the settings file", "--drive", "no drive named: the root folder".
std::string DescribeSource(DriveSource source);

}  // namespace tesselin::platform

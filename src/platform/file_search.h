#pragma once
// A bounded search of the mapped drives for files of a DOS pattern ("*.TBL"), for a first
// start that has no file named yet.
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace tesselin::platform {

struct SearchBounds {
  int depth = 4;                         // folder levels below a drive's root
  std::chrono::milliseconds time{1000};  // for the whole search
  long entries = 200000;                 // folder entries looked at, in all
};

// The files of the mapped drives whose names match the pattern without regard to letter
// case, as DOS paths in capitals (as the file chooser gives them): drive by drive, A first,
// and on each drive the shallower folders first, names in order. Hidden names (a leading
// dot), folders reached through a symbolic link and folders of another file system than the
// drive's root are not entered; a file that two drives reach is given once, by the first.
// The search stops at the first bound it reaches and gives what it found until then.
std::vector<std::string> FindOnDrives(std::string_view dosPattern, const SearchBounds& bounds = {});

}  // namespace tesselin::platform

/*
 * Walks the mapped drives breadth first through a queue of folders and collects the regular files
 * whose DOS name matches the pattern. One DriveSearch serves all drives, so the entry count, the
 * deadline and the files already seen carry over from drive to drive. A false from SearchFolder
 * passes up through Search and ends the loop over the drives; what was found by then is still
 * returned.
 */
#include "platform/file_search.h"

#include <sys/stat.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <set>
#include <utility>

#include "platform/codec.h"
#include "platform/dos_fs.h"

namespace tesselin::platform {
namespace fs = std::filesystem;

namespace {

struct Folder {
  fs::path host;
  std::string dos;  // "C:" or "C:\VELK", without the final "\"
  int depth;
};

class DriveSearch {
 public:
  DriveSearch(std::string_view pattern, const SearchBounds& bounds)
      : pattern_(pattern), bounds_(bounds), deadline_(std::chrono::steady_clock::now() + bounds.time) {}

  // Searches one drive breadth first; false once a bound is reached.
  bool Search(char letter, const fs::path& root) {
    struct stat rootStat;
    // A root that is missing or is no folder counts as searched, so the next drive still gets its
    // turn.
    if (::stat(root.c_str(), &rootStat) != 0 || !S_ISDIR(rootStat.st_mode)) return true;
    std::deque<Folder> folders{{root, std::string{letter, ':'}, 0}};
    while (!folders.empty()) {
      Folder folder = std::move(folders.front());
      folders.pop_front();
      if (!SearchFolder(folder, rootStat.st_dev, folders)) return false;
    }
    return true;
  }

  std::vector<std::string> Found() && { return std::move(found_); }

 private:
  bool SearchFolder(const Folder& folder, dev_t device, std::deque<Folder>& later) {
    // The names are gathered and sorted first, because a directory lists them in no fixed order. A
    // bound reached while gathering leaves this folder's names unmatched.
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder.host, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
      if (++entries_ > bounds_.entries || std::chrono::steady_clock::now() > deadline_) return false;
      std::string name = it->path().filename().string();
      if (!name.empty() && name[0] != '.') names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      fs::path host = folder.host / name;
      // stat follows a link, lstat does not: a link to a file can match, a link to a folder is not
      // entered, which also keeps link loops out.
      struct stat st, link;
      if (::stat(host.c_str(), &st) != 0 || ::lstat(host.c_str(), &link) != 0) continue;
      std::string dos = folder.dos + "\\" + DosComponent(name);
      if (S_ISREG(st.st_mode) && WildcardMatch(pattern_, DosComponent(name))) {
        // Device and inode name the file itself, so hard links to it are listed once too, under
        // the first name met.
        if (seen_.insert({st.st_dev, st.st_ino}).second) found_.push_back(AnsiUpper(dos));
      } else if (S_ISDIR(st.st_mode) && !S_ISLNK(link.st_mode) && st.st_dev == device && folder.depth < bounds_.depth) {
        later.push_back({std::move(host), std::move(dos), folder.depth + 1});
      }
    }
    return true;
  }

  std::string pattern_;
  SearchBounds bounds_;
  std::chrono::steady_clock::time_point deadline_;
  long entries_ = 0;
  std::set<std::pair<dev_t, ino_t>> seen_;
  std::vector<std::string> found_;
};

}  // namespace

std::vector<std::string> FindOnDrives(std::string_view dosPattern, const SearchBounds& bounds) {
  DriveSearch search(dosPattern, bounds);
  const DriveMap& drives = Dos().Drives();
  for (char letter : drives.Letters())
    if (!search.Search(letter, *drives.Root(letter))) break;
  return std::move(search).Found();
}

}  // namespace tesselin::platform

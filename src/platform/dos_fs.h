#pragma once
// DOS paths (Shift-JIS bytes, "\" separators, drive letters) onto host folders.
//
// Paths stay in DOS form everywhere in the program; only this file turns them into host
// paths. Every component is looked up without regard to letter case: the exact spelling
// first, then a listing of the folder. A file that does not exist yet keeps the spelling
// given. The current drive and directory are the program's own state, never the process's.
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drive_map.h"

namespace tesselin::platform {

// Host names in one folder that differ only by letter case: which one a DOS path reaches
// depends on how it is spelled.
struct AmbiguousName {
  std::filesystem::path folder;
  std::vector<std::string> names;  // host names, sorted
};

struct FoundFile {
  std::string name;  // DOS spelling (Shift-JIS), as found on disk
  bool isDirectory = false;
  bool isRegular = false;  // "has the archive attribute"
};

class DosFileSystem {
 public:
  DosFileSystem();

  void SetDriveMap(DriveMap map);
  const DriveMap& Drives() const { return drives_; }

  // Current drive (upper-case letter) and its current directory ("\" or "\V\FORUM").
  char CurrentDrive() const { return currentDrive_; }
  std::string CurrentDirectory(char drive) const;
  // Changes the current drive and directory; false when the folder does not exist.
  bool ChangeDirectory(std::string_view dosPath);

  // The absolute DOS form: upper-case drive letter, "\" separators, "." and ".." applied.
  // Components keep the spelling given.
  std::string Absolute(std::string_view dosPath) const;
  // The host path; nothing when the drive is not mapped.
  std::optional<std::filesystem::path> Resolve(std::string_view dosPath);

  bool IsFile(std::string_view dosPath);       // an existing regular file
  bool IsDirectory(std::string_view dosPath);  // an existing folder
  bool Exists(std::string_view dosPath);       // anything at the path
  std::optional<std::time_t> LastWriteTime(std::string_view dosPath);
  bool Rename(std::string_view fromDos, std::string_view toDos);
  bool Remove(std::string_view dosPath);
  // DOS wildcard search ("NAME.M*", "BBS.*", "*.*"): the matching entries of the folder,
  // sorted by name; "." and ".." are not listed.
  std::vector<FoundFile> Find(std::string_view dosPattern);
  // Find, looking only at the names for which keep holds before it asks the disk about them:
  // one pass over a large folder for a few names. keep sees the name as the host spells it.
  std::vector<FoundFile> Find(std::string_view dosPattern, const std::function<bool(std::string_view)>& keep);

  // While a sink is set, every lookup of a name that more than one host file matches adds
  // them to it (once per folder and name); nothing stops the sink.
  void WatchAmbiguousNames(std::vector<AmbiguousName>* sink) { ambiguous_ = sink; }

  // Tells the lookup cache that the host folder changed (files created or removed).
  void Forget(const std::filesystem::path& hostDir);

  // While a LookupScope lives, folder listings are kept, so that many lookups in one
  // folder list it once.
  class LookupScope {
   public:
    explicit LookupScope(DosFileSystem& fs);
    ~LookupScope();
    LookupScope(const LookupScope&) = delete;
    LookupScope& operator=(const LookupScope&) = delete;

   private:
    DosFileSystem& fs_;
  };
  // How many folders were listed since the program started (for tests and benchmarks).
  long ListingCount() const { return listingCount_; }

 private:
  // Folded name -> host name, sorted; names that differ only by letter case are all kept.
  using Listing = std::multimap<std::string, std::string>;
  const Listing& ListFolder(const std::filesystem::path& hostDir);
  std::vector<FoundFile> FindKept(std::string_view dosPattern, const std::function<bool(std::string_view)>* keep);
  // The host path of one component in a host folder; found turns false when it is missing.
  std::filesystem::path LookUp(const std::filesystem::path& folder, const std::string& dosComponent, bool& found);
  std::optional<std::string> MatchInFolder(const std::filesystem::path& hostDir, const std::string& hostName);

  DriveMap drives_;
  char currentDrive_ = 'C';
  std::map<char, std::string> currentDirs_;
  int scopeDepth_ = 0;
  std::map<std::filesystem::path, Listing> listings_;
  std::map<std::string, std::filesystem::path> folders_;  // absolute DOS folder -> host folder
  Listing scratch_;
  long listingCount_ = 0;
  std::vector<AmbiguousName>* ambiguous_ = nullptr;
  void NoteAmbiguity(const std::filesystem::path& folder, const std::string& hostName);
};

// The program's one DOS view of the disk, or on a thread that set its own (ThreadDos), that one.
DosFileSystem& Dos();

// While it lives, Dos() on the thread that made it is view: a thread that reads the disk
// beside the window's thread keeps a view of its own, with its own caches.
class ThreadDos {
 public:
  explicit ThreadDos(DosFileSystem& view);
  ~ThreadDos();
  ThreadDos(const ThreadDos&) = delete;
  ThreadDos& operator=(const ThreadDos&) = delete;

 private:
  DosFileSystem* previous_;
};

// Splits a DOS path into its folder part (with the final "\", possibly empty) and its name.
std::pair<std::string, std::string> SplitDosPath(std::string_view dosPath);
// DOS wildcard match, without regard to letter case: "*" any run, "?" any one character;
// "NAME.*" also matches "NAME".
bool WildcardMatch(std::string_view pattern, std::string_view name);
// A host file name component for a DOS component (Shift-JIS becomes UTF-8 where it decodes).
std::string HostComponent(std::string_view dosComponent);
// The DOS spelling of a host file name.
std::string DosComponent(std::string_view hostName);

}  // namespace tesselin::platform

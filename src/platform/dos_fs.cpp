/*
 * Turns DOS paths into host paths and runs file operations on the result. A path is made absolute
 * against the current drive and directory, then walked from the drive's root one component at a
 * time, with the exact spelling tried before a case-folded listing of the folder. Listings and
 * resolved folders are kept only while a LookupScope lives, so code that changes a folder inside
 * one has to call Forget, as Rename and Remove do. Failures of path mapping, renaming and removal
 * are left in the last file error.
 */
#include "platform/dos_fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/codec.h"
#include "platform/faults.h"
#include "platform/file_error.h"

namespace tesselin::platform {
namespace fs = std::filesystem;

namespace {

bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Only A to Z change. On a UTF-8 name this cannot damage a character, as the bytes of a multi-byte
// character are all 0x80 or above. Non-ASCII letters that differ by case stay different.
std::string FoldAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Splits at "\" and "/", but never at the second byte of a double-byte character
// (0x5C is a valid trail byte in Shift-JIS).
std::vector<std::string> SplitComponents(std::string_view path) {
  std::vector<std::string> parts;
  std::string current;
  for (size_t i = 0; i < path.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(path[i]);
    if (IsLeadByte(c) && i + 1 < path.size()) {
      current += path[i];
      current += path[++i];
    } else if (c == '\\' || c == '/') {
      parts.push_back(std::move(current));
      current.clear();
    } else {
      current += path[i];
    }
  }
  // The last part is added even when empty: "\A" gives "" and "A", and an empty path gives one
  // empty part. Callers have to drop the empty ones.
  parts.push_back(std::move(current));
  return parts;
}

bool HasDrive(std::string_view p) {
  return p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0]));
}

bool StatPath(const fs::path& p, struct stat& st) { return ::stat(p.c_str(), &st) == 0; }

}  // namespace

std::string HostComponent(std::string_view dosComponent) {
  if (IsAscii(dosComponent)) return std::string(dosComponent);
  // Only an exact decode is used, because replacement characters would make the name a different
  // one. Bytes that do not decode go to the host unchanged.
  if (auto utf8 = Cp932ToUtf8Exact(dosComponent)) return *utf8;
  return std::string(dosComponent);
}

std::string DosComponent(std::string_view hostName) {
  if (IsAscii(hostName)) return std::string(hostName);
  if (auto sjis = Utf8ToCp932(hostName)) return *sjis;
  return std::string(hostName);
}

std::pair<std::string, std::string> SplitDosPath(std::string_view dosPath) {
  // A colon separates only as the second byte, after a drive letter: "C:A.M1" splits into "C:" and
  // "A.M1", and "C:\V\A.M1" into "C:\V\" and "A.M1".
  size_t cut = 0;  // one past the last separator
  for (size_t i = 0; i < dosPath.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(dosPath[i]);
    if (IsLeadByte(c) && i + 1 < dosPath.size()) {
      ++i;
    } else if (c == '\\' || c == '/' || (c == ':' && i == 1)) {
      cut = i + 1;
    }
  }
  return {std::string(dosPath.substr(0, cut)), std::string(dosPath.substr(cut))};
}

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  std::string p = FoldAscii(pattern), n = FoldAscii(name);
  // Lets a final ".*" stand for nothing when the name has no dot: "BBS.*" is tried as "BBS", and
  // "*.*" as "*". If that fails, the whole pattern still goes through the loop below.
  if (p.size() >= 2 && p.compare(p.size() - 2, 2, ".*") == 0 && n.find('.') == std::string::npos &&
      WildcardMatch(p.substr(0, p.size() - 2), n))
    return true;
  // Iterative glob with back-tracking to the last "*".
  size_t pi = 0, ni = 0, star = std::string::npos, mark = 0;
  // On a mismatch the last "*" takes one more byte and matching resumes after it. With "*B" and
  // "ABAB", the first B uses up the pattern while two bytes remain, so the star grows until the
  // final B ends both.
  while (ni < n.size()) {
    if (pi < p.size() && (p[pi] == '?' || p[pi] == n[ni])) {
      ++pi;
      ++ni;
    } else if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      mark = ni;
    } else if (star != std::string::npos) {
      pi = star + 1;
      ni = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

DosFileSystem::DosFileSystem() : drives_(DriveMap::FromEnvironment()) {}

void DosFileSystem::SetDriveMap(DriveMap map) {
  drives_ = std::move(map);
  // Both caches hold host paths worked out from the old map. The current directories are kept, as
  // they are DOS paths.
  listings_.clear();
  folders_.clear();
  auto letters = drives_.Letters();
  if (!drives_.Root(currentDrive_) && !letters.empty()) currentDrive_ = letters.front();
}

std::string DosFileSystem::CurrentDirectory(char drive) const {
  auto it = currentDirs_.find(static_cast<char>(std::toupper(static_cast<unsigned char>(drive))));
  return it == currentDirs_.end() ? std::string("\\") : it->second;
}

bool DosFileSystem::ChangeDirectory(std::string_view dosPath) {
  std::string absolute = Absolute(dosPath);
  if (!IsDirectory(absolute)) return false;
  currentDrive_ = absolute[0];
  // Stored without the drive: "C:\V\FORUM" becomes "\V\FORUM", while the three-byte root "C:\"
  // becomes "\".
  currentDirs_[currentDrive_] = absolute.size() > 3 ? absolute.substr(2) : std::string("\\");
  return true;
}

std::string DosFileSystem::Absolute(std::string_view dosPath) const {
  char drive = currentDrive_;
  std::string_view rest = dosPath;
  if (HasDrive(dosPath)) {
    drive = static_cast<char>(std::toupper(static_cast<unsigned char>(dosPath[0])));
    rest = dosPath.substr(2);
  }
  std::string full;
  // A path without a leading separator starts from the current directory of its own drive, so
  // "D:X" uses that of D even while C is current. At a root this doubles the separator, and the
  // empty part that results is dropped below.
  if (rest.empty() || (rest[0] != '\\' && rest[0] != '/')) {
    full = CurrentDirectory(drive);
    full += '\\';
  }
  full += rest;
  std::vector<std::string> kept;
  for (std::string& part : SplitComponents(full)) {
    if (part.empty() || part == ".") continue;
    // At the root ".." has nothing to remove and stays there. From "\V\FORUM", "..\A.M1" becomes
    // "\V\A.M1".
    if (part == "..") {
      if (!kept.empty()) kept.pop_back();
      continue;
    }
    kept.push_back(std::move(part));
  }
  std::string out{drive, ':', '\\'};
  for (size_t i = 0; i < kept.size(); ++i) {
    if (i) out += '\\';
    out += kept[i];
  }
  return out;
}

std::optional<fs::path> DosFileSystem::Resolve(std::string_view dosPath) {
  // A NUL byte would end the host path early: the path would name another file.
  if (dosPath.find('\0') != std::string_view::npos) {
    SetLastFileError(FileError::Kind::NulInPath);
    return std::nullopt;
  }
  std::string absolute = Absolute(dosPath);
  auto root = drives_.Root(absolute[0]);
  if (!root) {
    SetLastFileError(FileError::Kind::NotMapped);
    return std::nullopt;
  }
  // Absolute begins with three bytes such as "C:\", so the rest starts at index 3. For a root it
  // is empty and splits into one empty part, which is cleared so that the root itself is returned.
  std::vector<std::string> parts = SplitComponents(std::string_view(absolute).substr(3));
  if (parts.size() == 1 && parts[0].empty()) parts.clear();
  // Inside a lookup scope the folder of a path is resolved once: a save that tests many
  // files in one folder then costs one lookup per file.
  std::string folderKey;
  if (scopeDepth_ > 0 && parts.size() > 1) {
    folderKey = absolute.substr(0, absolute.size() - parts.back().size());
    if (auto it = folders_.find(folderKey); it != folders_.end()) {
      bool found = true;
      return LookUp(it->second, parts.back(), found);
    }
  }
  fs::path host = *root;
  bool found = true;
  for (size_t i = 0; i < parts.size(); ++i) {
    // Before the last component, host is the folder that the key names. It is kept only if each
    // component so far was found, since a missing folder may later appear under another spelling.
    if (!folderKey.empty() && i + 1 == parts.size() && found) folders_.emplace(folderKey, host);
    host = LookUp(host, parts[i], found);
  }
  return host;
}

void DosFileSystem::NoteAmbiguity(const fs::path& folder, const std::string& hostName) {
  const Listing& listing = ListFolder(folder);
  // Equal folded keys lie side by side in the listing, so a range of two or more is a set of names
  // differing only by case. Sorting them lets a set already in the sink be recognised by plain
  // comparison.
  auto [first, last] = listing.equal_range(FoldAscii(hostName));
  if (std::distance(first, last) < 2) return;
  AmbiguousName pair{folder, {}};
  for (auto it = first; it != last; ++it) pair.names.push_back(it->second);
  std::sort(pair.names.begin(), pair.names.end());
  for (const AmbiguousName& known : *ambiguous_)
    if (known.folder == pair.folder && known.names == pair.names) return;
  ambiguous_->push_back(std::move(pair));
}

fs::path DosFileSystem::LookUp(const fs::path& folder, const std::string& dosComponent, bool& found) {
  std::string name = HostComponent(dosComponent);
  fs::path exact = folder / name;
  // Below a missing component nothing can exist, so the remaining names are appended as given
  // without asking the disk.
  if (!found) return exact;
  // Done before the exact lookup, which would return at once and leave the other spellings
  // unnoticed.
  if (ambiguous_) NoteAmbiguity(folder, name);
  struct stat st;
  if (::lstat(exact.c_str(), &st) == 0) return exact;
  if (auto match = MatchInFolder(folder, name)) return folder / *match;
  found = false;
  return exact;
}

// Outside a scope the result is scratch_, which the next call overwrites. Inside one it is a map
// entry that stays in place until Forget or the end of the outermost scope. A folder that cannot
// be opened gives an empty listing, and a scope keeps that too.
const DosFileSystem::Listing& DosFileSystem::ListFolder(const fs::path& hostDir) {
  Listing* listing = &scratch_;
  if (scopeDepth_ > 0) {
    auto it = listings_.find(hostDir);
    if (it != listings_.end()) return it->second;
    listing = &listings_[hostDir];
  }
  listing->clear();
  ++listingCount_;
  if (DIR* dir = ::opendir(hostDir.c_str())) {
    while (dirent* entry = ::readdir(dir)) {
      std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      listing->emplace(FoldAscii(name), name);
    }
    ::closedir(dir);
  }
  return *listing;
}

std::optional<std::string> DosFileSystem::MatchInFolder(const fs::path& hostDir, const std::string& hostName) {
  const Listing& listing = ListFolder(hostDir);
  auto it = listing.find(FoldAscii(hostName));
  if (it == listing.end()) return std::nullopt;
  return it->second;
}

void DosFileSystem::Forget(const fs::path& hostDir) {
  listings_.erase(hostDir);
  // These entries are keyed by DOS folder, so the ones that pass through hostDir cannot be picked
  // out by key, and all are dropped.
  folders_.clear();
}

DosFileSystem::LookupScope::LookupScope(DosFileSystem& fs) : fs_(fs) { ++fs_.scopeDepth_; }

DosFileSystem::LookupScope::~LookupScope() {
  // Scopes may nest; the caches are emptied when the last one ends.
  if (--fs_.scopeDepth_ == 0) {
    fs_.listings_.clear();
    fs_.folders_.clear();
  }
}

bool DosFileSystem::IsFile(std::string_view dosPath) {
  auto host = Resolve(dosPath);
  struct stat st;
  return host && StatPath(*host, st) && S_ISREG(st.st_mode);
}

bool DosFileSystem::IsDirectory(std::string_view dosPath) {
  auto host = Resolve(dosPath);
  struct stat st;
  return host && StatPath(*host, st) && S_ISDIR(st.st_mode);
}

bool DosFileSystem::Exists(std::string_view dosPath) {
  auto host = Resolve(dosPath);
  struct stat st;
  return host && StatPath(*host, st);
}

std::optional<std::time_t> DosFileSystem::LastWriteTime(std::string_view dosPath) {
  auto host = Resolve(dosPath);
  struct stat st;
  if (!host || !StatPath(*host, st)) return std::nullopt;
  return st.st_mtime;
}

bool DosFileSystem::Rename(std::string_view fromDos, std::string_view toDos) {
  if (faults::Hit(faults::Op::Rename)) {
    SetLastFileError(FileError::Kind::System, EIO);
    return false;
  }
  auto from = Resolve(fromDos);
  auto to = Resolve(toDos);
  if (!from || !to) return false;
  // As on DOS, an existing target is never replaced.
  if (::renameat2(AT_FDCWD, from->c_str(), AT_FDCWD, to->c_str(), RENAME_NOREPLACE) != 0) {
    // EINVAL and ENOSYS tell that the file system or kernel does not support RENAME_NOREPLACE.
    // Then the target is looked for with lstat, which also sees a dangling link, before a plain
    // rename. Any other error is final.
    if (errno != EINVAL && errno != ENOSYS) {
      SetLastFileErrorFromErrno();
      return false;
    }
    struct stat st;
    if (::lstat(to->c_str(), &st) == 0) {
      SetLastFileError(FileError::Kind::System, EEXIST);
      return false;
    }
    if (std::rename(from->c_str(), to->c_str()) != 0) {
      SetLastFileErrorFromErrno();
      return false;
    }
  }
  Forget(from->parent_path());
  Forget(to->parent_path());
  return true;
}

bool DosFileSystem::Remove(std::string_view dosPath) {
  if (faults::Hit(faults::Op::Delete)) {
    SetLastFileError(FileError::Kind::System, EIO);
    return false;
  }
  auto host = Resolve(dosPath);
  if (!host) return false;
  struct stat st;
  // Both calls act on a symbolic link itself, not on its target. A folder is not removed, because
  // unlink fails on it.
  if (::lstat(host->c_str(), &st) != 0 || ::unlink(host->c_str()) != 0) {
    SetLastFileErrorFromErrno();
    return false;
  }
  Forget(host->parent_path());
  return true;
}

std::vector<FoundFile> DosFileSystem::Find(std::string_view dosPattern) { return FindKept(dosPattern, nullptr); }

std::vector<FoundFile> DosFileSystem::Find(std::string_view dosPattern,
                                           const std::function<bool(std::string_view)>& keep) {
  return FindKept(dosPattern, &keep);
}

std::vector<FoundFile> DosFileSystem::FindKept(std::string_view dosPattern,
                                               const std::function<bool(std::string_view)>* keep) {
  auto [folder, pattern] = SplitDosPath(dosPattern);
  std::vector<FoundFile> found;
  auto hostDir = Resolve(folder.empty() ? std::string(".") : folder);
  if (!hostDir) return found;
  std::string hostPattern = HostComponent(pattern);
  // Only the names that share the pattern's literal beginning can match.
  std::string prefix = FoldAscii(hostPattern.substr(0, hostPattern.find_first_of("*?")));
  if (!prefix.empty() && prefix.back() == '.') prefix.pop_back();  // "NAME.*" matches "NAME"
  const Listing& listing = ListFolder(*hostDir);
  // Keys are folded and sorted, so the candidates form one run. "BBS.*" gives the prefix "bbs",
  // whose run may also hold "BBSX.M1"; WildcardMatch rejects that. Outside a scope the listing is
  // scratch_, so keep must not look up names through this object while the loop runs.
  for (auto it = listing.lower_bound(prefix); it != listing.end() && it->first.starts_with(prefix); ++it) {
    const std::string& name = it->second;
    if (!WildcardMatch(hostPattern, name)) continue;
    if (keep && !(*keep)(name)) continue;
    struct stat st;
    // An entry that cannot be examined, such as a dangling link, is left out.
    if (!StatPath(*hostDir / name, st)) continue;
    found.push_back(FoundFile{DosComponent(name), S_ISDIR(st.st_mode), S_ISREG(st.st_mode)});
  }
  // The listing is ordered by folded host name, which can differ from the byte order of the DOS
  // names.
  std::sort(found.begin(), found.end(), [](const FoundFile& a, const FoundFile& b) { return a.name < b.name; });
  return found;
}

namespace {
thread_local DosFileSystem* threadView = nullptr;
}  // namespace

DosFileSystem& Dos() {
  if (threadView) return *threadView;
  static DosFileSystem instance;
  return instance;
}

// The view is borrowed and has to outlive this object. Keeping the previous pointer lets these
// objects nest, provided they end in reverse order on the same thread.
ThreadDos::ThreadDos(DosFileSystem& view) : previous_(threadView) { threadView = &view; }
ThreadDos::~ThreadDos() { threadView = previous_; }

}  // namespace tesselin::platform

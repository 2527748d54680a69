#pragma once
// One writer at a time: an advisory lock on the folder a file lies in, held from the read of
// a read-modify-write to the rename of the new file, so that two copies of the program (or
// two windows of one) that change files of one folder take turns. The folder is locked, not
// the file: a replacement renames a new file over the old one (a lock on the old file would
// be lost with it), a missing file has nothing to lock, and a lock file would be left in the
// communication program's folders. Writers of different files of one folder wait for each
// other too; each holds the lock only for the length of one change.
//
// Within one process the lock is shared: a writer that already holds its folder's lock may
// take it again (a rewrite that begins a replacement file of the same folder).
#include <filesystem>
#include <string_view>

namespace tesselin::platform {

class WriteLock {
 public:
  WriteLock() = default;
  ~WriteLock() { Release(); }
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;

  // Locks the folder of the file that a replacement of hostFile writes (symbolic links
  // followed), waiting while another process holds it, at most waitSeconds. False, with
  // LastFileError set, when the folder cannot be opened or the wait ran out (Busy).
  bool Acquire(const std::filesystem::path& hostFile, int waitSeconds = kWaitSeconds);
  bool AcquireDos(std::string_view dosPath);
  void Release();
  bool Held() const { return held_; }

  static constexpr int kWaitSeconds = 30;

 private:
  bool held_ = false;
  unsigned long long device_ = 0, inode_ = 0;
};

}  // namespace tesselin::platform

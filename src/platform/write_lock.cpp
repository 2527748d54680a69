#include "platform/write_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/dos_fs.h"
#include "platform/file_error.h"
#include "platform/text_file.h"

namespace tesselin::platform {
namespace fs = std::filesystem;

namespace {

struct HeldFolder {
  int fd = -1;
  int count = 0;
  pid_t owner = 0;  // a child made by fork holds its parent's entries, not their locks
};

// The folders this process holds, by device and inode, each with its open descriptor.
std::mutex registryMutex;
std::map<std::pair<unsigned long long, unsigned long long>, HeldFolder>& Registry() {
  static std::map<std::pair<unsigned long long, unsigned long long>, HeldFolder> registry;
  return registry;
}

// Takes the lock of the open folder, polling so that the wait is bounded.
bool LockWithin(int fd, int seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    // A file system without locks: nothing to wait for.
    if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL) return true;
    if (errno != EWOULDBLOCK) {
      SetLastFileErrorFromErrno();
      return false;
    }
    if (std::chrono::steady_clock::now() >= until) {
      SetLastFileError(FileError::Kind::Busy);
      return false;
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(20));
  }
}

}  // namespace

bool WriteLock::AcquireDos(std::string_view dosPath) {
  auto host = Dos().Resolve(dosPath);
  return host && Acquire(*host);
}

bool WriteLock::Acquire(const fs::path& hostFile, int waitSeconds) {
  Release();
  fs::path folder = ReplacementTarget(hostFile).parent_path();
  if (folder.empty()) folder = ".";
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    SetLastFileErrorFromErrno();
    return false;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    SetLastFileErrorFromErrno();
    ::close(fd);
    return false;
  }
  const auto key = std::make_pair(static_cast<unsigned long long>(st.st_dev),
                                  static_cast<unsigned long long>(st.st_ino));
  {
    std::lock_guard guard(registryMutex);
    auto found = Registry().find(key);
    if (found != Registry().end() && found->second.owner != ::getpid()) {
      ::close(found->second.fd);  // the parent's descriptor stays open: its lock stays
      Registry().erase(found);
      found = Registry().end();
    }
    if (found != Registry().end()) {
      ++found->second.count;
      ::close(fd);
      held_ = true;
      device_ = key.first;
      inode_ = key.second;
      return true;
    }
  }
  if (!LockWithin(fd, waitSeconds)) {
    ::close(fd);
    return false;
  }
  std::lock_guard guard(registryMutex);
  Registry()[key] = HeldFolder{fd, 1, ::getpid()};
  held_ = true;
  device_ = key.first;
  inode_ = key.second;
  return true;
}

void WriteLock::Release() {
  if (!held_) return;
  held_ = false;
  std::lock_guard guard(registryMutex);
  auto found = Registry().find({device_, inode_});
  if (found == Registry().end() || found->second.owner != ::getpid()) return;
  if (--found->second.count > 0) return;
  ::close(found->second.fd);  // closing the descriptor drops the lock
  Registry().erase(found);
}

}  // namespace tesselin::platform

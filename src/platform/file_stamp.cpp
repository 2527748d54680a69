/*
 * Takes stamps from stat data and, on request, a content hash, and compares a kept stamp with what
 * is now at a path. For the hash, HashFrom feeds a StampHash: groups of 32 bytes go through four
 * lanes, the rest waits in pending_, and Value folds lanes, rest and size together. A comparison
 * reads the file's bytes only when the kept stamp holds a hash.
 */
#include "platform/file_stamp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/dos_fs.h"

namespace tesselin::platform {
namespace {

FileStamp FromStat(const struct stat& st) {
  FileStamp stamp;
  stamp.exists = true;
  stamp.device = static_cast<std::uint64_t>(st.st_dev);
  stamp.inode = static_cast<std::uint64_t>(st.st_ino);
  stamp.size = static_cast<long long>(st.st_size);
  stamp.changeTimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  return stamp;
}

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;

// The rotation by 29 (29 + 35 = 64) brings the high bits, where a product gathers its mixing, down
// to the low ones before the next multiplication.
std::uint64_t Mix(std::uint64_t h, std::uint64_t word) {
  h ^= word * kMultiplier;
  h = (h << 29) | (h >> 35);
  return h * 0xBF58476D1CE4E5B9ULL;
}

// The file's bytes hashed from its start, without moving its offset; false on a read error.
bool HashDescriptor(int fd, std::uint64_t& hash) {
  StampHash hasher;
  if (!HashFrom(fd, 0, hasher)) return false;
  hash = hasher.Value();
  return true;
}

}  // namespace

std::uint64_t HashBytes(std::string_view bytes, std::uint64_t seed) {
  // The size goes in because the tail is padded with zeros: "a" and "a" followed by a NUL byte
  // would otherwise hash alike.
  std::uint64_t h = seed ^ (bytes.size() * kMultiplier);
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    h = Mix(h, word);
  }
  std::uint64_t tail = 0;
  std::memcpy(&tail, bytes.data() + i, bytes.size() - i);
  return Mix(h, tail ^ 0xFF);
}

bool HashFrom(int fd, long long offset, StampHash& hash) {
  constexpr size_t kBuffer = 1 << 20;
  auto buffer = std::make_unique_for_overwrite<char[]>(kBuffer);
  for (;;) {
    ssize_t got = ::pread(fd, buffer.get(), kBuffer, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    hash.Add(std::string_view(buffer.get(), static_cast<size_t>(got)));
    offset += got;
  }
}

void StampHash::Step(const char* group) {
  for (int k = 0; k < 4; ++k) {
    std::uint64_t word;
    std::memcpy(&word, group + 8 * k, 8);
    lanes_[k] = Mix(lanes_[k], word);
  }
}

// Cuts the stream at the same 32-byte borders whatever the pieces. After 20 bytes, a piece of 50
// gives 12 to fill pending_, 32 straight to Step and leaves 6 pending.
void StampHash::Add(std::string_view bytes) {
  size_ += static_cast<long long>(bytes.size());
  if (pendingSize_ > 0) {
    const size_t n = std::min(bytes.size(), sizeof pending_ - pendingSize_);
    std::memcpy(pending_ + pendingSize_, bytes.data(), n);
    pendingSize_ += n;
    bytes.remove_prefix(n);
    // The piece is used up and the group still not full; going on would set pendingSize_ to 0 and
    // lose the bytes held.
    if (pendingSize_ < sizeof pending_) return;
    Step(pending_);
    pendingSize_ = 0;
  }
  size_t i = 0;
  for (; i + sizeof pending_ <= bytes.size(); i += sizeof pending_) Step(bytes.data() + i);
  pendingSize_ = bytes.size() - i;
  if (pendingSize_ > 0) std::memcpy(pending_, bytes.data() + i, pendingSize_);
}

// Changes no state, so more bytes may be added afterwards and the value taken again.
std::uint64_t StampHash::Value() const {
  const std::uint64_t h = Mix(Mix(Mix(lanes_[0], lanes_[1]), lanes_[2]), lanes_[3]);
  return HashBytes(std::string_view(pending_, pendingSize_), Mix(h, static_cast<std::uint64_t>(size_)));
}

FileStamp StampOfDescriptor(int fd, bool withHash) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return {};
  FileStamp stamp = FromStat(st);
  // Stays false for anything but a regular file and after a read error, and hash then stays 0.
  if (withHash && S_ISREG(st.st_mode)) stamp.hashed = HashDescriptor(fd, stamp.hash);
  return stamp;
}

FileStamp StampOf(const std::filesystem::path& hostPath, bool withHash) {
  if (!withHash) {
    struct stat st;
    if (::stat(hostPath.c_str(), &st) != 0) return {};
    return FromStat(st);
  }
  // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO.
  int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    struct stat st;
    // A file that cannot be opened still gets its identity, size and time, but no hash.
    return ::stat(hostPath.c_str(), &st) == 0 ? FromStat(st) : FileStamp{};
  }
  FileStamp stamp = StampOfDescriptor(fd, true);
  ::close(fd);
  return stamp;
}

namespace {
// Without a hash of the file as it is now nothing is confirmed, so a file that has become
// unreadable counts as changed.
bool SameHash(const FileStamp& stamp, const FileStamp& now) { return now.hashed && now.hash == stamp.hash; }
}  // namespace

// A stamp of an absent file holds as long as nothing is there: SameIdentity then compares only
// exists.
bool StillUnchanged(const FileStamp& stamp, const std::filesystem::path& hostPath) {
  FileStamp now = StampOf(hostPath, stamp.hashed);
  if (!stamp.SameIdentity(now)) return false;
  return !stamp.hashed || SameHash(stamp, now);
}

bool ContentUnchanged(const FileStamp& stamp, const std::filesystem::path& hostPath) {
  const FileStamp now = StampOf(hostPath, stamp.hashed);
  if (stamp.SameIdentity(now) && (!stamp.hashed || SameHash(stamp, now))) return true;
  // Decides when inode or time differ, as after a copy put back: equal size and hash are enough. A
  // stamp without a hash fails here.
  return stamp.hashed && now.exists && now.size == stamp.size && SameHash(stamp, now);
}

bool StampedFile::UnchangedAt(std::string_view dosPath) const {
  const auto compared = HostToCompare(dosPath);
  // With nothing to compare, the answer is true.
  return !compared || ContentUnchanged(stamp, *compared);
}

std::optional<std::filesystem::path> StampedFile::HostToCompare(std::string_view dosPath) const {
  if (!host) return std::nullopt;
  auto now = Dos().Resolve(dosPath);
  if (!now || *now != *host) return std::nullopt;
  return host;
}

}  // namespace tesselin::platform

#include "platform/file_stamp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

std::uint64_t Mix(std::uint64_t h, std::uint64_t word) {
  h ^= word * kMultiplier;
  h = (h << 29) | (h >> 35);
  return h * 0xBF58476D1CE4E5B9ULL;
}

// A block of a file hashed for its stamp: four words side by side, so that the hash keeps
// up with reading the file. Stamps are only ever compared with each other.
std::uint64_t HashFileBlock(std::string_view bytes, std::uint64_t seed) {
  std::uint64_t lanes[4] = {seed ^ (bytes.size() * kMultiplier), seed + 1, seed + 2, seed + 3};
  size_t i = 0;
  for (; i + 32 <= bytes.size(); i += 32) {
    for (int k = 0; k < 4; ++k) {
      std::uint64_t word;
      std::memcpy(&word, bytes.data() + i + 8 * k, 8);
      lanes[k] = Mix(lanes[k], word);
    }
  }
  const std::uint64_t h = Mix(Mix(Mix(lanes[0], lanes[1]), lanes[2]), lanes[3]);
  return HashBytes(bytes.substr(i), h);
}

// The file's bytes hashed from its start, without moving its offset; false on a read error.
bool HashDescriptor(int fd, std::uint64_t& hash) {
  constexpr size_t kBuffer = 1 << 20;
  auto buffer = std::make_unique<char[]>(kBuffer);
  std::uint64_t h = 0;
  off_t offset = 0;
  for (;;) {
    ssize_t got = ::pread(fd, buffer.get(), kBuffer, offset);
    if (got < 0) return false;
    if (got == 0) break;
    h = HashFileBlock(std::string_view(buffer.get(), static_cast<size_t>(got)), h);
    offset += got;
  }
  hash = h;
  return true;
}

}  // namespace

std::uint64_t HashBytes(std::string_view bytes, std::uint64_t seed) {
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

FileStamp StampOfDescriptor(int fd, bool withHash) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return {};
  FileStamp stamp = FromStat(st);
  if (withHash && S_ISREG(st.st_mode)) stamp.hashed = HashDescriptor(fd, stamp.hash);
  return stamp;
}

FileStamp StampOf(const std::filesystem::path& hostPath, bool withHash) {
  if (!withHash) {
    struct stat st;
    if (::stat(hostPath.c_str(), &st) != 0) return {};
    return FromStat(st);
  }
  int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    struct stat st;
    return ::stat(hostPath.c_str(), &st) == 0 ? FromStat(st) : FileStamp{};
  }
  FileStamp stamp = StampOfDescriptor(fd, true);
  ::close(fd);
  return stamp;
}

namespace {
bool SameHash(const FileStamp& stamp, const FileStamp& now) { return now.hashed && now.hash == stamp.hash; }
}  // namespace

bool StillUnchanged(const FileStamp& stamp, const std::filesystem::path& hostPath) {
  FileStamp now = StampOf(hostPath, stamp.hashed);
  if (!stamp.SameIdentity(now)) return false;
  return !stamp.hashed || SameHash(stamp, now);
}

bool ContentUnchanged(const FileStamp& stamp, const std::filesystem::path& hostPath) {
  const FileStamp now = StampOf(hostPath, stamp.hashed);
  if (stamp.SameIdentity(now) && (!stamp.hashed || SameHash(stamp, now))) return true;
  return stamp.hashed && now.exists && now.size == stamp.size && SameHash(stamp, now);
}

bool StampedFile::UnchangedAt(std::string_view dosPath) const {
  if (!host) return true;
  auto now = Dos().Resolve(dosPath);
  if (!now || *now != *host) return true;
  return ContentUnchanged(stamp, *host);
}

}  // namespace tesselin::platform

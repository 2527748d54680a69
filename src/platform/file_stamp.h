#pragma once
// What a file was when the program read it: its identity (device, inode), size and last
// change time, and a hash of its bytes. A writer that read a file keeps its stamp and, before
// it replaces the file, checks that the file on disk is still the one it read, so a change
// made meanwhile by another program (or another copy of this one) is never written over
// without a word.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace tesselin::platform {

struct FileStamp {
  bool exists = false;
  std::uint64_t device = 0, inode = 0;
  long long size = 0;
  long long changeTimeNs = 0;  // last modification, nanoseconds since the epoch
  bool hashed = false;
  std::uint64_t hash = 0;  // of the file's bytes, when hashed

  // The same file, size and time (the hash is not compared: see StillUnchanged).
  bool SameIdentity(const FileStamp& other) const {
    return exists == other.exists && (!exists || (device == other.device && inode == other.inode &&
                                                  size == other.size && changeTimeNs == other.changeTimeNs));
  }
};

// The stamp of the file at the path (exists false when nothing is there); with withHash the
// file's bytes are hashed as well.
FileStamp StampOf(const std::filesystem::path& hostPath, bool withHash = false);
// The stamp of an open file, read from its start for the hash (the file offset is kept).
FileStamp StampOfDescriptor(int fd, bool withHash = false);
// True when the file at the path is still the one stamped: the same identity, size and time,
// and, when the stamp holds a hash, the same bytes too (a change within one tick of the
// clock leaves the time as it was).
bool StillUnchanged(const FileStamp& stamp, const std::filesystem::path& hostPath);

// True when the file at the path holds what was stamped: the same file untouched, or (with a
// hashed stamp) the same bytes written again, as a copy put back or a save that changed
// nothing leaves them. The file is read once.
bool ContentUnchanged(const FileStamp& stamp, const std::filesystem::path& hostPath);

// A file as the program read it: the host path its DOS path led to then, and its stamp.
struct StampedFile {
  std::optional<std::filesystem::path> host;  // none: not read (nothing to check)
  FileStamp stamp;
  // False only when dosPath still leads to the file that was read and its content changed
  // since (ContentUnchanged); a path that leads elsewhere now names another file.
  bool UnchangedAt(std::string_view dosPath) const;
  // The first half of UnchangedAt: the file to compare, when dosPath still leads to the file
  // that was read. The comparison (ContentUnchanged) looks nothing up and may run on another
  // thread.
  std::optional<std::filesystem::path> HostToCompare(std::string_view dosPath) const;
};

// A 64-bit hash of bytes, chained through seed; not for security, for telling changes apart.
std::uint64_t HashBytes(std::string_view bytes, std::uint64_t seed = 0);

// The hash a stamp holds of a file's bytes, taken piece by piece: the same value however the
// bytes are cut into pieces, so that a reader or a writer can take it on the way instead of
// reading the file once more. Four words side by side, to keep up with reading the file.
class StampHash {
 public:
  void Add(std::string_view bytes);
  std::uint64_t Value() const;
  long long Size() const { return size_; }

 private:
  void Step(const char* group);
  std::uint64_t lanes_[4] = {0, 1, 2, 3};
  char pending_[32] = {};
  size_t pendingSize_ = 0;
  long long size_ = 0;
};

// Adds the bytes of an open file from offset to its end (its own offset is kept); false on a
// read error.
bool HashFrom(int fd, long long offset, StampHash& hash);

}  // namespace tesselin::platform

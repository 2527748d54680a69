#include "platform/text_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <fstream>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <cerrno>
#include <cstring>

#include "platform/dos_fs.h"
#include "platform/faults.h"

namespace tesselin::platform {
namespace fs = std::filesystem;

namespace {

constexpr size_t kReadBufferSize = 64 * 1024;

// As far as the file system and the user's rights allow: a file system without owners (FAT)
// refuses and shows the new file as it showed the old one, and a user may only give a group
// they belong to. Neither is a reason not to save.
void KeepOwnerIfAllowed(int fd, uid_t owner, gid_t group) {
  if (::fchown(fd, owner, group) != 0) errno = 0;
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The offset of the first LF, CR or Ctrl-Z in the bytes, or size when there is none.
size_t FirstSpecial(const char* bytes, size_t size) {
  size_t i = 0;
#ifdef __SSE2__
  // Sixteen bytes at a time: most chunks are ordinary text up to their line end.
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), eof = _mm_set1_epi8('\x1a');
  for (; i + 16 <= size; i += 16) {
    __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, lf), _mm_cmpeq_epi8(block, cr)),
                                _mm_cmpeq_epi8(block, eof));
    if (int mask = _mm_movemask_epi8(hits)) return i + static_cast<size_t>(__builtin_ctz(mask));
  }
#endif
  for (; i < size; ++i)
    if (bytes[i] == '\n' || bytes[i] == '\r' || bytes[i] == '\x1a') return i;
  return size;
}

bool HasNul(const fs::path& path) { return path.native().find('\0') != std::string::npos; }

// Whether the user may write the existing file: the system's word, and for the
// administrator, who may write anything, at least one write permission bit (a file without
// any is read-only, as on DOS).
bool MayWrite(const fs::path& path, const struct stat& st) {
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return false;
  return (st.st_mode & 0222) != 0;
}

std::atomic<bool> unnamedTemporaryAllowed{true};

std::string HostName() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0 || !name[0]) return "localhost";
  std::string host = name;
  for (char& c : host)
    if (c == '/' || c == '@') c = '_';
  return host;
}

// ".NAME.tesselin-", cut so that a whole temporary name stays within a file name's limit.
std::string TemporaryPrefix(const std::string& fileName) {
  constexpr size_t kRoom = 255 - 1 - 10 - 1 - 10 - 1 - 64 - 4;  // PID, counter, host, ".tmp"
  return "." + fileName.substr(0, kRoom - 11) + ".tesselin-";
}
}  // namespace

std::optional<std::string> ReadDescriptorBytes(int fd) {
  std::string bytes;
  auto buffer = std::make_unique<char[]>(1 << 16);
  for (off_t offset = 0;;) {
    ssize_t n = ::pread(fd, buffer.get(), 1 << 16, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      SetLastFileErrorFromErrno();
      return std::nullopt;
    }
    if (n == 0) return bytes;
    bytes.append(buffer.get(), static_cast<size_t>(n));
    offset += n;
  }
}

std::optional<std::string> ReadFileBytes(const fs::path& hostPath, OpenResult* opened) {
  OpenedFile file = OpenRegularFile(hostPath);
  if (opened) *opened = file.result;
  if (file.result != OpenResult::Ok) return std::nullopt;
  std::optional<std::string> bytes = ReadDescriptorBytes(file.fd);
  ::close(file.fd);
  return bytes;
}

OpenedFile OpenRegularFile(const fs::path& hostPath) {
  if (HasNul(hostPath)) {
    SetLastFileError(FileError::Kind::NulInPath);
    return {OpenResult::Unreadable};
  }
  // Without O_NONBLOCK opening a FIFO waits for a writer.
  int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    SetLastFileErrorFromErrno();
    return {errno == ENOENT || errno == ENOTDIR ? OpenResult::Missing : OpenResult::Unreadable};
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    SetLastFileError(FileError::Kind::NotRegular);
    ::close(fd);
    return {OpenResult::Unreadable};
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return {OpenResult::Ok, fd, st.st_size};
}

void SyncFolder(const fs::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// ---- ChunkReader ----

ChunkReader::~ChunkReader() { Close(); }

OpenResult ChunkReader::Open(std::string_view dosPath) {
  auto host = Dos().Resolve(dosPath);
  if (!host) {
    Close();
    return LastFileError().kind == FileError::Kind::NulInPath ? OpenResult::Unreadable : OpenResult::Missing;
  }
  return OpenHost(*host);
}

OpenResult ChunkReader::OpenHost(const fs::path& hostPath) {
  Close();
  OpenedFile file = OpenRegularFile(hostPath);
  if (file.result != OpenResult::Ok) return file.result;
  fd_ = file.fd;
  failed_ = eof_ = false;
  pos_ = end_ = 0;
  fileSize_ = file.size;
  consumed_ = bytesAfterEndMark_ = 0;
  metEndMark_ = false;
  hash_.reset();
  if (!buffer_) buffer_ = std::make_unique<char[]>(kReadBufferSize);
  data_ = buffer_.get();
  return OpenResult::Ok;
}

void ChunkReader::OpenMemory(char* bytes, size_t size) {
  Close();
  failed_ = false;
  eof_ = true;
  data_ = bytes;
  pos_ = 0;
  end_ = size;
  fileSize_ = consumed_ = static_cast<long long>(size);
  bytesAfterEndMark_ = 0;
  metEndMark_ = false;
  hash_.reset();
}

long long ChunkReader::ReadRawAt(long long offset, char* into, size_t size) const {
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::pread(fd_, into + done, size - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<long long>(done);
}

bool ChunkReader::TakeRaw(const char* bytes, long long got, int error) {
  if (fd_ < 0 || failed_) return false;
  if (got < 0 || faults::Hit(faults::Op::Read)) {
    failed_ = eof_ = true;
    errno = got < 0 ? error : EIO;
    SetLastFileErrorFromErrno();
    return false;
  }
  if (hash_) hash_->Add(std::string_view(bytes, static_cast<size_t>(got)));
  consumed_ += got;
  return true;
}

void ChunkReader::HashWhatIsRead() {
  if (fd_ < 0 || consumed_ > 0) return;
  openStamp_ = StampOfDescriptor(fd_);
  hash_.emplace();
}

FileStamp ChunkReader::StampOfWhatWasRead() {
  FileStamp stamp = openStamp_;
  // The bytes behind a Ctrl-Z were never read: the stamp holds them too.
  if (!hash_ || failed_ || fd_ < 0 || !HashFrom(fd_, consumed_, *hash_)) return stamp;
  stamp.hashed = true;
  stamp.hash = hash_->Value();
  return stamp;
}

void ChunkReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// Keeps the unread bytes and reads more behind them; false when nothing is left.
bool ChunkReader::Fill() {
  if (eof_ || fd_ < 0) return pos_ < end_;
  std::memmove(buffer_.get(), buffer_.get() + pos_, end_ - pos_);
  end_ -= pos_;
  pos_ = 0;
  for (;;) {
    ssize_t n = ::read(fd_, buffer_.get() + end_, kReadBufferSize - end_);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      failed_ = true;
      SetLastFileErrorFromErrno();
    }
    if (n <= 0) {
      eof_ = true;
    } else {
      // Hashed as read: the scan changes the buffer (a CR LF becomes a LF).
      if (hash_) hash_->Add(std::string_view(buffer_.get() + end_, static_cast<size_t>(n)));
      end_ += static_cast<size_t>(n);
      consumed_ += n;
    }
    break;
  }
  return pos_ < end_;
}

void ChunkReader::EndAtMark(size_t bufferIndex) {
  metEndMark_ = true;
  long long offset = consumed_ - static_cast<long long>(end_) + static_cast<long long>(bufferIndex);
  bytesAfterEndMark_ = std::max(0LL, fileSize_ - offset - 1);
}

// An injected read error (faults::Op::Read) ends the reading as a failing disk would.
bool ChunkReader::InjectedReadError() {
  if (fd_ < 0 || (eof_ && pos_ == end_) || !faults::Hit(faults::Op::Read)) return false;
  failed_ = eof_ = true;
  pos_ = end_ = 0;
  errno = EIO;
  SetLastFileErrorFromErrno();
  return true;
}

bool ChunkReader::ReadChunkView(std::string_view& chunk) {
  chunk = {};
  if (InjectedReadError()) return false;
  // A chunk of 127 bytes read needs at most 128 bytes of the file (a CR LF reads as one).
  if (end_ - pos_ <= kChunk) {
    while (end_ - pos_ <= kChunk && !eof_ && fd_ >= 0) Fill();
    if (pos_ == end_) return false;
  }
  char* buf = data_;
  const size_t start = pos_;
  const size_t limit = std::min(end_, start + kChunk);
  size_t at = start;
  for (;;) {
    at += FirstSpecial(buf + at, limit - at);
    if (at == limit) {  // 127 ordinary bytes, or the end of the file
      pos_ = limit;
      chunk = std::string_view(buf + start, limit - start);
      return true;
    }
    const char special = buf[at];
    if (special == '\r') {
      if (at + 1 < end_ && buf[at + 1] == '\n') {
        // CR LF reads as LF, which ends the chunk: the CR's place takes the LF, so the chunk
        // stays one run of the buffer.
        buf[at] = '\n';
        pos_ = at + 2;
        chunk = std::string_view(buf + start, at + 1 - start);
        return true;
      }
      ++at;  // a lone CR is an ordinary byte
    } else if (special == '\n') {
      pos_ = at + 1;
      chunk = std::string_view(buf + start, pos_ - start);
      return true;
    } else {  // a Ctrl-Z: the end of a text file
      EndAtMark(at);
      chunk = std::string_view(buf + start, at - start);
      eof_ = true;
      pos_ = end_;
      return !chunk.empty();
    }
  }
}

bool ChunkReader::ReadChunk(std::string& chunk) {
  std::string_view view;
  bool read = ReadChunkView(view);
  chunk.assign(view);
  return read;
}

bool ChunkReader::ReadBulk(std::string& text) {
  text.clear();
  if (InjectedReadError()) return false;
  for (;;) {
    if (pos_ == end_ && !Fill()) return false;
    // A CR at the end of the buffer may be the first half of a CR LF: read on first.
    if (data_[end_ - 1] == '\r' && !eof_ && end_ - pos_ == 1) {
      Fill();
      continue;
    }
    break;
  }
  const char* buf = data_;
  size_t stop = (data_[end_ - 1] == '\r' && !eof_) ? end_ - 1 : end_;
  const char* p = buf + pos_;
  const char* e = buf + stop;
  bool endMark = false;
  if (const void* z = std::memchr(p, '\x1a', e - p)) {
    e = static_cast<const char*>(z);
    endMark = true;
    EndAtMark(static_cast<size_t>(e - buf));
  }
  while (p < e) {
    const char* cr = static_cast<const char*>(std::memchr(p, '\r', e - p));
    if (!cr) {
      text.append(p, e);
      break;
    }
    text.append(p, cr);
    if (cr + 1 < buf + end_ && cr[1] == '\n') {
      p = cr + 1;  // CR LF reads as LF: the LF starts the next run
    } else {
      text += '\r';
      p = cr + 1;
    }
  }
  if (endMark) {
    eof_ = true;
    pos_ = end_ = 0;
  } else {
    pos_ = stop;
  }
  return !text.empty();
}

bool ChunkReader::ReadLine(std::string& line) {
  while (ReadChunk(line)) {
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (!line.empty()) return true;
  }
  return false;
}

// ---- TextWriter ----

TextWriter::~TextWriter() {
  if (fd_ >= 0) ::close(fd_);
}

bool TextWriter::Open(std::string_view dosPath, WriteMode mode) {
  auto host = Dos().Resolve(dosPath);
  if (!host) {
    if (fd_ >= 0) Close();
    failed_ = true;
    return false;
  }
  bool ok = OpenHost(*host, mode);
  Dos().Forget(host->parent_path());
  return ok;
}

bool TextWriter::OpenHost(const fs::path& hostPath, WriteMode mode, unsigned permissions) {
  if (fd_ >= 0) Close();
  failed_ = true;
  error_ = FileError{};
  used_ = 0;
  if (HasNul(hostPath)) {
    SetLastFileError(FileError::Kind::NulInPath);
    error_ = LastFileError();
    return false;
  }
  // O_NONBLOCK: a FIFO without a reader is refused at once instead of waiting. The file is
  // truncated only once it is known to be a regular file the user may write.
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  if (mode == WriteMode::Append) flags |= O_APPEND;
  if (mode == WriteMode::CreateNew) flags |= O_EXCL;
  int fd = ::open(hostPath.c_str(), flags, permissions);
  if (fd < 0) {
    int error = errno;
    struct stat st;
    if ((error == EACCES || error == EPERM) && ::stat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode))
      SetLastFileError(FileError::Kind::ReadOnly);
    else if (error == ENXIO || error == EISDIR)
      SetLastFileError(FileError::Kind::NotRegular);
    else
      SetLastFileError(FileError::Kind::System, error);
    errno = error;
    error_ = LastFileError();
    return false;
  }
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0;
  if (ok && !S_ISREG(st.st_mode)) {
    SetLastFileError(FileError::Kind::NotRegular);
    ok = false;
  } else if (ok && mode != WriteMode::CreateNew && !MayWrite(hostPath, st)) {
    SetLastFileError(FileError::Kind::ReadOnly);
    ok = false;
  } else if (ok && mode == WriteMode::Truncate && st.st_size > 0 && ::ftruncate(fd, 0) != 0) {
    SetLastFileErrorFromErrno();
    ok = false;
  }
  if (!ok) {
    ::close(fd);
    error_ = LastFileError();
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  Adopt(fd);
  return true;
}

void TextWriter::Adopt(int fd) {
  if (fd_ >= 0) Close();
  inMemory_ = false;
  memory_.clear();
  fd_ = fd;
  failed_ = fd_ < 0;
  error_ = FileError{};
  used_ = 0;
  if (!buffer_) buffer_ = std::make_unique<char[]>(kBufferSize);
  fastEnd_ = failed_ ? 0 : kFastEnd;
  written_.reset();
  flushed_ = handedToDisk_ = 0;
}

void TextWriter::OpenMemory() {
  Adopt(-1);
  inMemory_ = true;
  failed_ = false;
  fastEnd_ = kFastEnd;
}

std::string TextWriter::TakeMemory() {
  Flush();
  return std::move(memory_);
}

// Records the first failure and tells it; false.
bool TextWriter::Fail(FileError::Kind kind, int code) {
  if (!failed_ || error_.kind == FileError::Kind::None) error_ = FileError{kind, code};
  failed_ = true;
  fastEnd_ = 0;
  SetLastFileError(error_.kind, error_.code);
  return false;
}

bool TextWriter::Put(std::string_view text, bool translate) {
  if (failed_ || (fd_ < 0 && !inMemory_)) return Fail(FileError::Kind::System, EBADF);
  if (faults::Hit(faults::Op::Write)) return Fail(FileError::Kind::System, ENOSPC);
  // Most writes are a piece of a line that fits in the buffer: copied in one go, each LF
  // written as CR LF where it stands.
  if (text.size() * 2 <= kBufferSize - used_) {
    char* to = buffer_.get() + used_;
    const char* from = text.data();
    const char* end = from + text.size();
    if (text.size() <= kShortPiece) {  // a keyword, a line end: a byte loop beats a library call
      used_ = static_cast<size_t>(CopyShort(to, text, translate) - buffer_.get());
      return true;
    }
    while (translate && from < end) {
      const char* lf = static_cast<const char*>(std::memchr(from, '\n', static_cast<size_t>(end - from)));
      if (!lf) break;
      const size_t n = static_cast<size_t>(lf - from);
      std::memcpy(to, from, n);
      to += n;
      *to++ = '\r';
      *to++ = '\n';
      from = lf + 1;
    }
    const size_t n = static_cast<size_t>(end - from);
    std::memcpy(to, from, n);
    used_ = static_cast<size_t>(to + n - buffer_.get());
    return true;
  }
  while (!text.empty()) {
    size_t lf = translate ? text.find('\n') : std::string_view::npos;
    std::string_view run = text.substr(0, lf);
    while (!run.empty()) {
      if (used_ == kBufferSize && !Flush()) return false;
      size_t n = std::min(run.size(), kBufferSize - used_);
      std::memcpy(buffer_.get() + used_, run.data(), n);
      used_ += n;
      run.remove_prefix(n);
    }
    if (lf == std::string_view::npos) break;
    if (used_ + 2 > kBufferSize && !Flush()) return false;
    buffer_[used_++] = '\r';
    buffer_[used_++] = '\n';
    text.remove_prefix(lf + 1);
  }
  return true;
}

bool TextWriter::WriteBytes(std::string_view bytes) {
  if (bytes.size() < kBufferSize || inMemory_) return Put(bytes, false);
  // A large block (a part made apart) goes to the file as it stands, not through the buffer.
  if (failed_ || fd_ < 0) return Fail(FileError::Kind::System, EBADF);
  if (faults::Hit(faults::Op::Write)) return Fail(FileError::Kind::System, ENOSPC);
  return Flush() && Emit(bytes);
}

bool TextWriter::Flush() {
  if (failed_) return Fail(FileError::Kind::System, EBADF);
  const size_t used = used_;
  used_ = 0;
  return Emit(std::string_view(buffer_.get(), used));
}

bool TextWriter::Emit(std::string_view bytes) {
  if (written_) written_->Add(bytes);
  flushed_ += static_cast<long long>(bytes.size());
  if (inMemory_) {
    memory_.append(bytes);
    return true;
  }
  if (!bytes.empty() && !WriteAll(fd_, bytes.data(), bytes.size())) return Fail(FileError::Kind::System, errno);
  // A large file goes to the disk while it is written, so that the flush at its end has less
  // to wait for (the call only begins the writing).
  constexpr long long kHandedToDiskEvery = 8 << 20;
  if (flushed_ - handedToDisk_ >= kHandedToDiskEvery) {
    ::sync_file_range(fd_, handedToDisk_, flushed_ - handedToDisk_, SYNC_FILE_RANGE_WRITE);
    handedToDisk_ = flushed_;
  }
  return true;
}

bool TextWriter::Sync() {
  if (!Flush()) return false;
  return ::fsync(fd_) == 0 || Fail(FileError::Kind::System, errno);
}

bool TextWriter::Close() {
  if (fd_ < 0) return false;
  bool ok = !failed_ || Fail(FileError::Kind::System, EBADF);
  if (ok && faults::Hit(faults::Op::Write)) ok = Fail(FileError::Kind::System, ENOSPC);
  ok = ok && Flush();
  if (::close(fd_) != 0 && ok) ok = Fail(FileError::Kind::System, errno);
  fd_ = -1;
  fastEnd_ = 0;
  failed_ = failed_ || !ok;
  return ok;
}

void TextWriter::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  fastEnd_ = 0;
  used_ = 0;
}

// ---- FileReplacement ----

unsigned CurrentUmask() {
  // /proc tells it without changing it; umask() can only read it by setting it.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with("Umask:")) return static_cast<unsigned>(std::stoul(line.substr(6), nullptr, 8));
  mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

std::string TemporaryName(const std::string& fileName, long pid, unsigned counter) {
  return TemporaryPrefix(fileName) + std::to_string(pid) + "-" + std::to_string(counter) + "@" + HostName() + ".tmp";
}

int RemoveStaleTemporaries(const fs::path& target) {
  const fs::path folder = target.parent_path();
  const std::string prefix = TemporaryPrefix(target.filename().string());
  const std::string suffix = "@" + HostName() + ".tmp";
  int removed = 0;
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return 0;
  while (dirent* entry = ::readdir(dir)) {
    std::string_view name = entry->d_name;
    if (!name.starts_with(prefix) || !name.ends_with(suffix)) continue;
    // PID-N between the prefix and the suffix, digits only.
    std::string_view middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    size_t dash = middle.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == middle.size() ||
        middle.find_first_not_of("0123456789-") != std::string_view::npos ||
        middle.find('-', dash + 1) != std::string_view::npos)
      continue;
    long pid = std::stol(std::string(middle.substr(0, dash)));
    if (pid <= 0 || pid == ::getpid()) continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // still running (or not ours to ask)
    fs::path path = folder / std::string(name);
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    if (::unlink(path.c_str()) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

void FileReplacement::AllowUnnamedTemporary(bool allow) { unnamedTemporaryAllowed = allow; }

FileReplacement::~FileReplacement() { Abandon(); }

bool FileReplacement::Begin(std::string_view dosPath) {
  Abandon();
  auto host = Dos().Resolve(dosPath);
  return host && BeginHost(*host);
}

fs::path ReplacementTarget(const fs::path& hostPath) {
  fs::path target = hostPath;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(target, ec)) break;
    fs::path link = fs::read_symlink(target, ec);
    if (ec) break;
    target = link.is_absolute() ? link : target.parent_path() / link;
  }
  return target;
}

Replaceable CheckReplaceable(const fs::path& hostPath) {
  struct stat st;
  if (::stat(hostPath.c_str(), &st) != 0) {
    SetLastFileErrorFromErrno();
    return errno == ENOENT ? Replaceable::Missing : Replaceable::No;
  }
  if (!S_ISREG(st.st_mode)) {
    SetLastFileError(FileError::Kind::NotRegular);
    return Replaceable::No;
  }
  if (!MayWrite(hostPath, st)) {
    SetLastFileError(FileError::Kind::ReadOnly);
    return Replaceable::No;
  }
  return Replaceable::Yes;
}

bool FileReplacement::BeginHost(const fs::path& hostPath) {
  Abandon();
  if (HasNul(hostPath)) {
    SetLastFileError(FileError::Kind::NulInPath);
    return false;
  }
  // Write through symbolic links to the file they name.
  target_ = ReplacementTarget(hostPath);
  if (!lock_.Acquire(target_)) return false;
  struct stat st {};
  bool existing = false;
  switch (CheckReplaceable(target_)) {
    case Replaceable::No:
      lock_.Release();
      return false;
    case Replaceable::Missing:
      break;
    case Replaceable::Yes:
      existing = ::stat(target_.c_str(), &st) == 0;
      break;
  }
  const mode_t permissions = existing ? (st.st_mode & 07777) : (0666 & ~CurrentUmask());
  RemoveStaleTemporaries(target_);
  const fs::path folder = target_.parent_path().empty() ? fs::path(".") : target_.parent_path();
  int fd = -1;
  if (unnamedTemporaryAllowed) {
    fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      SetLastFileErrorFromErrno();
      lock_.Release();
      return false;
    }
  }
  unnamed_ = fd >= 0;
  if (unnamed_) {
    writer_.Adopt(fd);
  } else if (!OpenNamedTemporary()) {
    lock_.Release();
    return false;
  }
  // Owner, group and mode are set on the descriptor, never by path: in a shared folder the
  // path could be swapped for another file in between. Until here the file was 0600. Only
  // root may give a file to another owner; anyone may keep a group they belong to. The mode
  // comes after, since a change of owner clears the set-user and set-group bits.
  if (existing) {
    const bool root = ::geteuid() == 0;
    if (root && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()))
      KeepOwnerIfAllowed(writer_.Descriptor(), st.st_uid, st.st_gid);
    else if (!root && st.st_gid != ::getegid())
      KeepOwnerIfAllowed(writer_.Descriptor(), static_cast<uid_t>(-1), st.st_gid);
  }
  ::fchmod(writer_.Descriptor(), permissions);
  return true;
}

bool FileReplacement::OpenNamedTemporary() {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_ = target_.parent_path() / TemporaryName(target_.filename().string(), ::getpid(), counter++);
    if (writer_.OpenHost(temp_, WriteMode::CreateNew, 0600)) return true;
    if (errno != EEXIST) break;
  }
  temp_.clear();
  return false;
}

// Gives the unnamed file its temporary name, from which Commit renames it over the target
// (a link cannot replace a file).
bool FileReplacement::LinkUnnamedTemporary() {
  static std::atomic<unsigned> counter{0};
  const std::string procPath = "/proc/self/fd/" + std::to_string(writer_.Descriptor());
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path name = target_.parent_path() / TemporaryName(target_.filename().string(), ::getpid(), counter++);
    int linked = ::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
    if (linked != 0 && errno == ENOENT)  // no /proc: the descriptor itself (needs privilege)
      linked = ::linkat(writer_.Descriptor(), "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
    if (linked == 0) {
      temp_ = name;
      return true;
    }
    if (errno != EEXIST) break;
  }
  SetLastFileErrorFromErrno();
  return false;
}

bool FileReplacement::Commit() {
  if (!writer_.IsOpen() && temp_.empty()) return false;
  bool ok = writer_.Sync();
  if (ok && unnamed_) ok = LinkUnnamedTemporary();
  ok = ok && writer_.Close();
  if (ok && faults::Hit(faults::Op::Rename)) {
    SetLastFileError(FileError::Kind::System, EIO);
    ok = false;
  }
  if (ok && std::rename(temp_.c_str(), target_.c_str()) != 0) {
    SetLastFileErrorFromErrno();
    ok = false;
  }
  if (!ok) {
    Abandon();
    return false;
  }
  temp_.clear();
  unnamed_ = false;
  SyncFolder(target_.parent_path());
  Dos().Forget(target_.parent_path());
  lock_.Release();
  return true;
}

void FileReplacement::Abandon() {
  writer_.Discard();
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  unnamed_ = false;
  lock_.Release();
}

}  // namespace tesselin::platform

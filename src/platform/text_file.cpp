#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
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
constexpr size_t kBufferSize = 64 * 1024;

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

void SyncFolder(const fs::path& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}
}  // namespace

// ---- ChunkReader ----

ChunkReader::~ChunkReader() { Close(); }

OpenResult ChunkReader::Open(std::string_view dosPath) {
  auto host = Dos().Resolve(dosPath);
  if (!host) return OpenResult::Missing;
  return OpenHost(*host);
}

OpenResult ChunkReader::OpenHost(const fs::path& hostPath) {
  Close();
  int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? OpenResult::Missing : OpenResult::Unreadable;
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return OpenResult::Unreadable;
  }
  fd_ = fd;
  failed_ = eof_ = false;
  pos_ = end_ = 0;
  if (!buffer_) buffer_ = std::make_unique<char[]>(kBufferSize);
  return OpenResult::Ok;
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
    ssize_t n = ::read(fd_, buffer_.get() + end_, kBufferSize - end_);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failed_ = true;
    if (n <= 0) eof_ = true;
    else end_ += static_cast<size_t>(n);
    break;
  }
  return pos_ < end_;
}

bool ChunkReader::ReadChunkView(std::string_view& chunk) {
  // A chunk of 127 bytes read needs at most 128 bytes of the file (a CR LF reads as one).
  while (end_ - pos_ <= kChunk && !eof_ && fd_ >= 0) Fill();
  chunk = {};
  if (pos_ == end_) return false;
  char* buf = buffer_.get();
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
    if (buf[at] == '\n') {
      pos_ = at + 1;
      chunk = std::string_view(buf + start, pos_ - start);
      return true;
    }
    if (buf[at] == '\x1a') {  // end of a text file
      chunk = std::string_view(buf + start, at - start);
      eof_ = true;
      pos_ = end_;
      return !chunk.empty();
    }
    if (at + 1 < end_ && buf[at + 1] == '\n') {
      // CR LF reads as LF, which ends the chunk: the CR's place takes the LF, so the chunk
      // stays one run of the buffer.
      buf[at] = '\n';
      pos_ = at + 2;
      chunk = std::string_view(buf + start, at + 1 - start);
      return true;
    }
    ++at;  // a lone CR is an ordinary byte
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
  for (;;) {
    if (pos_ == end_ && !Fill()) return false;
    // A CR at the end of the buffer may be the first half of a CR LF: read on first.
    if (buffer_[end_ - 1] == '\r' && !eof_ && end_ - pos_ == 1) {
      Fill();
      continue;
    }
    break;
  }
  const char* buf = buffer_.get();
  size_t stop = (buffer_[end_ - 1] == '\r' && !eof_) ? end_ - 1 : end_;
  const char* p = buf + pos_;
  const char* e = buf + stop;
  bool endMark = false;
  if (const void* z = std::memchr(p, '\x1a', e - p)) {
    e = static_cast<const char*>(z);
    endMark = true;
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
  if (!host) return false;
  bool ok = OpenHost(*host, mode);
  Dos().Forget(host->parent_path());
  return ok;
}

bool TextWriter::OpenHost(const fs::path& hostPath, WriteMode mode, unsigned permissions) {
  if (fd_ >= 0) Close();
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC;
  if (mode == WriteMode::Truncate) flags |= O_TRUNC;
  if (mode == WriteMode::Append) flags |= O_APPEND;
  if (mode == WriteMode::CreateNew) flags |= O_EXCL;
  fd_ = ::open(hostPath.c_str(), flags, permissions);
  failed_ = fd_ < 0;
  used_ = 0;
  if (!buffer_) buffer_ = std::make_unique<char[]>(kBufferSize);
  return fd_ >= 0;
}

bool TextWriter::Put(std::string_view text, bool translate) {
  if (failed_ || fd_ < 0) return false;
  if (faults::Hit(faults::Op::Write)) {
    failed_ = true;
    return false;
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

bool TextWriter::Write(std::string_view text) { return Put(text, true); }
bool TextWriter::WriteBytes(std::string_view bytes) { return Put(bytes, false); }

bool TextWriter::Flush() {
  if (failed_) return false;
  if (used_ > 0 && !WriteAll(fd_, buffer_.get(), used_)) failed_ = true;
  used_ = 0;
  return !failed_;
}

bool TextWriter::Sync() { return Flush() && ::fsync(fd_) == 0; }

bool TextWriter::Close() {
  if (fd_ < 0) return false;
  bool ok = !failed_ && !faults::Hit(faults::Op::Write) && Flush();
  if (::close(fd_) != 0) ok = false;
  fd_ = -1;
  failed_ = failed_ || !ok;
  return ok;
}

void TextWriter::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  used_ = 0;
}

// ---- FileReplacement ----

FileReplacement::~FileReplacement() { Abandon(); }

bool FileReplacement::Begin(std::string_view dosPath) {
  auto host = Dos().Resolve(dosPath);
  return host && BeginHost(*host);
}

bool FileReplacement::BeginHost(const fs::path& hostPath) {
  Abandon();
  // Write through symbolic links to the file they name.
  target_ = hostPath;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(target_, ec)) break;
    fs::path link = fs::read_symlink(target_, ec);
    if (ec) return false;
    target_ = link.is_absolute() ? link : target_.parent_path() / link;
  }
  struct stat st;
  unsigned permissions = 0666;
  if (::stat(target_.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return false;
    permissions = st.st_mode & 07777;
  }
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_ = target_.parent_path() /
            ("." + target_.filename().string() + "." + std::to_string(::getpid()) + "-" +
             std::to_string(counter++) + ".tmp");
    if (writer_.OpenHost(temp_, WriteMode::CreateNew, 0600)) {
      ::chmod(temp_.c_str(), permissions);
      return true;
    }
    if (errno != EEXIST) break;
  }
  temp_.clear();
  return false;
}

bool FileReplacement::Commit() {
  if (temp_.empty()) return false;
  bool ok = writer_.Sync() && writer_.Close() && !faults::Hit(faults::Op::Rename) &&
            std::rename(temp_.c_str(), target_.c_str()) == 0;
  if (!ok) {
    Abandon();
    return false;
  }
  temp_.clear();
  SyncFolder(target_.parent_path());
  Dos().Forget(target_.parent_path());
  return true;
}

void FileReplacement::Abandon() {
  writer_.Discard();
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

}  // namespace tesselin::platform

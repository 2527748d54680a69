#include "platform/chunk_scan.h"

#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#ifdef __x86_64__
#include <immintrin.h>
#endif

#include "platform/faults.h"

namespace tesselin {
namespace {
constexpr size_t kBufferSize = 256 << 10;
constexpr size_t kChunk = 127;  // as ChunkReader::kChunk
// A file is mapped this much at a time, from a multiple of kPieceAlign (so that the large
// pages of the file's cache can be mapped whole), which bounds the memory it takes.
constexpr size_t kMapPiece = 4 << 20;
constexpr uint64_t kPieceAlign = 2 << 20;

// A scan of a mapped file, in the thread that runs it: its mapped piece (the scanner's, which
// changes as the scan goes) and where a lost page of it returns to.
struct MappedScan {
  const char* const* map;
  const size_t* length;
  sigjmp_buf back;
};
thread_local MappedScan* mappedScan = nullptr;
struct sigaction previousBusAction;

// A file cut short while it is mapped takes the pages past its new end out of the mapping;
// touching one raises SIGBUS. For an address in the mapping of the thread's scan, the scan
// is taken back to its start, which ends it as a read error. Any other SIGBUS goes to the
// handler there was before, or ends the program as it would have.
void OnBusError(int signal, siginfo_t* info, void* context) {
  MappedScan* scan = mappedScan;
  const char* at = static_cast<const char*>(info->si_addr);
  const char* begin = scan ? *scan->map : nullptr;
  if (begin && info->si_code == BUS_ADRERR && at >= begin && at < begin + *scan->length) siglongjmp(scan->back, 1);
  if ((previousBusAction.sa_flags & SA_SIGINFO) != 0) {
    previousBusAction.sa_sigaction(signal, info, context);
  } else if (previousBusAction.sa_handler != SIG_DFL && previousBusAction.sa_handler != SIG_IGN) {
    previousBusAction.sa_handler(signal);
  } else {
    // Delivered again once this returns (a fault repeats), with the action there was.
    ::sigaction(SIGBUS, &previousBusAction, nullptr);
    ::raise(signal);
  }
}

void CatchLostPages() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &previousBusAction);
  });
}
}  // namespace

ChunkScanner::ChunkScanner(std::string_view first, std::string_view second, ScanReading reading, ScanFor scanFor)
    : keywords_{first, second},
      first_{first.empty() ? '\n' : first[0], second.empty() ? '\n' : second[0]},
      reading_(reading),
      plainText_(scanFor == ScanFor::ChunksAndPlainText) {}

ChunkScanner::~ChunkScanner() { Unmap(); }

void ChunkScanner::TakeChunkAt(size_t at, size_t textEnd, size_t rawEnd, bool hasLineEnd) {
  const size_t available = textEnd - at;
  if (available == 0) return;
  const char* text = buf_ + at;
  for (int k = 0; k < 2; ++k) {
    std::string_view keyword = keywords_[k];
    if (keyword.empty() || text[0] != keyword[0] || available < keyword.size() ||
        std::memcmp(text, keyword.data(), keyword.size()) != 0)
      continue;
    ScannedChunk chunk;
    chunk.keyword = k;
    // A copy: the caller never touches the mapping, whose pages a file cut short loses.
    const size_t length = std::min(available, kChunk);
    std::memcpy(text_, text, length);
    chunk.text = std::string_view(text_, length);
    // A chunk takes the line end when it comes within its 127 bytes with the text.
    chunk.endsLine = hasLineEnd && available < kChunk;
    chunk.offset = base_ + at;
    chunk.end = base_ + (chunk.endsLine ? rawEnd : at + chunk.text.size());
    (*found_)(chunk);
    return;
  }
}

void ChunkScanner::TakeLine(size_t start, size_t textEnd, size_t rawEnd, bool hasLineEnd) {
  const char* buf = buf_;
  size_t at = start;
  do {
    if (buf[at] == first_[0] || buf[at] == first_[1]) TakeChunkAt(at, textEnd, rawEnd, hasLineEnd);
    at += kChunk;
  } while (at < textEnd);
}

inline void ChunkScanner::TakeLineEnd(size_t lf) {
  const size_t start = lineStart_;
  ++lineEnds_;
  const bool crLf = lf > start && buf_[lf - 1] == '\r';
  plain_ = plain_ && crLf;
  TakeEndedLine(lf, crLf);
}

inline void ChunkScanner::TakeEndedLine(size_t lf, bool crLf) {
  const char* buf = buf_;
  const size_t start = lineStart_;
  lineStart_ = lf + 1;
  const size_t textEnd = crLf ? lf - 1 : lf;
  if (textEnd - start >= kChunk) {
    TakeLine(start, textEnd, lf + 1, true);
  } else if (buf[start] == first_[0] || buf[start] == first_[1]) {
    TakeChunkAt(start, textEnd, lf + 1, true);
  }
}

void ChunkScanner::ScanBytesPortable(size_t from, size_t& to) {
  const char* buf = buf_;
  if (const void* z = std::memchr(buf + from, '\x1a', to - from)) {
    to = static_cast<size_t>(static_cast<const char*>(z) - buf);  // the end of a text file
    plain_ = false;
  }
  size_t i = from;
#ifdef __SSE2__
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
  for (; i + 16 <= to; i += 16) {
    __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf + i));
    unsigned lfs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lf)));
    carriageReturns_ += static_cast<unsigned>(__builtin_popcount(_mm_movemask_epi8(_mm_cmpeq_epi8(block, cr))));
    for (; lfs != 0; lfs &= lfs - 1) TakeLineEnd(i + static_cast<size_t>(__builtin_ctz(lfs)));
  }
#endif
  for (; i < to; ++i) {
    if (buf[i] == '\r') ++carriageReturns_;
    if (buf[i] == '\n') TakeLineEnd(i);
  }
}

#ifdef __x86_64__
// The bits of the 64 bytes a, b that equal `byte`.
__attribute__((target("avx2"))) static inline uint64_t Matches(__m256i a, __m256i b, __m256i byte) {
  auto low = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, byte)));
  auto high = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, byte)));
  return static_cast<uint64_t>(low) | static_cast<uint64_t>(high) << 32;
}

// What the 64-byte steps carry from one to the next.
struct StepState {
  size_t lineStart;  // as ChunkScanner::lineStart_
  uint64_t lineEnds, carriageReturns;
  bool plain, openLineHasFirst;
};

// The masks of one 64-byte step: bit k for byte k.
struct StepMasks {
  uint64_t lfs = 0, crs = 0, firsts = 0, eofs = 0;
};

// The steps from `i` on that only move the line start past their last line end: those that
// hold no keyword's first byte and no Ctrl-Z, after a line start that held none. Returns the
// first step that needs more (its masks in `masks`, nothing of it counted yet), or where the
// whole steps end. No call in the loop, so that the constants stay in registers. Without
// kPlain the carriage returns are left alone: nothing is counted for ScanSummary::plainText.
template <bool kPlain>
__attribute__((target("avx2,popcnt,bmi"))) static size_t QuietSteps(const char* buf, size_t i, size_t end, char first,
                                                                    char second, StepState& state, StepMasks& masks) {
  const __m256i lf = _mm256_set1_epi8('\n'), cr = _mm256_set1_epi8('\r'), eof = _mm256_set1_epi8('\x1a');
  const __m256i one = _mm256_set1_epi8(first), two = _mm256_set1_epi8(second);
  StepState s = state;
  for (; i + 64 <= end; i += 64) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(buf + i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(buf + i + 32));
    const __m256i rare = _mm256_or_si256(
        _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(a, eof), _mm256_cmpeq_epi8(b, eof)),
                        _mm256_or_si256(_mm256_cmpeq_epi8(a, one), _mm256_cmpeq_epi8(b, one))),
        _mm256_or_si256(_mm256_cmpeq_epi8(a, two), _mm256_cmpeq_epi8(b, two)));
    const uint64_t lfs = Matches(a, b, lf);
    if (!_mm256_testz_si256(rare, rare) || (lfs != 0 && s.openLineHasFirst)) {
      masks = {lfs, Matches(a, b, cr), Matches(a, b, one) | Matches(a, b, two), Matches(a, b, eof)};
      break;
    }
    if constexpr (kPlain) {
      const uint64_t crs = Matches(a, b, cr);
      s.carriageReturns += static_cast<uint64_t>(__builtin_popcountll(crs));
      if (lfs == 0) continue;
      s.lineEnds += static_cast<uint64_t>(__builtin_popcountll(lfs));
      // An LF without the CR just before it in its line: for the first, the byte before the step.
      const uint64_t crBefore = crs << 1 | static_cast<uint64_t>(i > s.lineStart && buf[i - 1] == '\r');
      if ((lfs & ~crBefore) != 0) s.plain = false;
    }
    if (lfs != 0) s.lineStart = i + static_cast<size_t>(64 - __builtin_clzll(lfs));
  }
  state = s;
  return i;
}

// Sixty-four bytes a step: line ends, carriage returns, a Ctrl-Z and the keywords' first
// bytes found in one pass. Only a line that holds one of those first bytes can hold a keyword
// chunk (a chunk starts at a line start or 127 bytes after another): the lines of a step
// are taken one by one only when the step, or the line still open before it, holds one.
// Otherwise the step just moves the line start past its last line end, and tells bare LFs
// by its masks.
__attribute__((target("avx2,popcnt,bmi"))) void ChunkScanner::ScanBytesAvx2(size_t from, size_t& to) {
  const char* buf = buf_;
  StepState s{lineStart_, 0, 0, plain_, openLineHasFirst_};
  size_t end = to;
  bool textEnded = false;
  size_t i = from;
  for (; i + 64 <= end; i += 64) {
    StepMasks m;
    i = plainText_ ? QuietSteps<true>(buf, i, end, first_[0], first_[1], s, m)
                   : QuietSteps<false>(buf, i, end, first_[0], first_[1], s, m);
    if (i + 64 > end) break;
    if (m.eofs != 0) {
      // The end of a text file: only what comes before it counts.
      const uint64_t before = (uint64_t{1} << __builtin_ctzll(m.eofs)) - 1;
      m.lfs &= before;
      m.crs &= before;
      m.firsts &= before;
      end = i + static_cast<size_t>(__builtin_ctzll(m.eofs));
      s.plain = false;
      textEnded = true;
    }
    s.carriageReturns += static_cast<uint64_t>(__builtin_popcountll(m.crs));
    if (m.lfs == 0) {
      s.openLineHasFirst = s.openLineHasFirst || m.firsts != 0;
    } else {
      s.lineEnds += static_cast<uint64_t>(__builtin_popcountll(m.lfs));
      const uint64_t crBefore = m.crs << 1 | static_cast<uint64_t>(i > s.lineStart && buf[i - 1] == '\r');
      if ((m.lfs & ~crBefore) != 0) s.plain = false;
      const auto last = static_cast<size_t>(63 - __builtin_clzll(m.lfs));
      if (m.firsts != 0 || s.openLineHasFirst) {
        lineStart_ = s.lineStart;
        for (uint64_t ends = m.lfs; ends != 0; ends &= ends - 1) {
          const size_t at = i + static_cast<size_t>(__builtin_ctzll(ends));
          TakeEndedLine(at, (crBefore >> (at - i) & 1) != 0);
        }
      }
      s.lineStart = i + last + 1;
      s.openLineHasFirst = (m.firsts & ~((uint64_t{2} << last) - 1)) != 0;
    }
    if (textEnded) break;
  }
  lineStart_ = s.lineStart;
  lineEnds_ += s.lineEnds;
  carriageReturns_ += s.carriageReturns;
  plain_ = s.plain;
  openLineHasFirst_ = s.openLineHasFirst;
  to = end;
  if (textEnded) return;
  // What the bytes left hold is not worked out: the open line counts as holding a first byte.
  if (i < to) openLineHasFirst_ = true;
  ScanBytesPortable(i, to);
}
#endif

void ChunkScanner::ScanBytes(size_t from, size_t& to) {
#ifdef __x86_64__
  static const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") &&
                           __builtin_cpu_supports("bmi");
  if (avx2) return ScanBytesAvx2(from, to);
#endif
  ScanBytesPortable(from, to);
}

ScanProgress ChunkScanner::Progress(size_t length) const {
  ScanProgress progress;
  progress.passed = base_ + lineStart_;
  // Every LF before `passed` has its CR (or plain_ is false); the CR LF text is plain there
  // when it holds no other CR.
  const char* buf = buf_;
  const auto pending = static_cast<uint64_t>(std::count(buf + lineStart_, buf + length, '\r'));
  progress.plainText = plainText_ && plain_ && carriageReturns_ - pending == lineEnds_;
  return progress;
}

bool ChunkScanner::Map(int fd) {
  struct stat st {};
  // Only a regular file read from its start: what a read would give from where it stands.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 || ::lseek(fd, 0, SEEK_CUR) != 0) return false;
  fileSize_ = static_cast<uint64_t>(st.st_size);
  handed_ = 0;
  if (!MapPiece(fd, 0)) return false;
  buf_ = map_;
  return true;
}

bool ChunkScanner::MapPiece(int fd, uint64_t from) {
  const uint64_t offset = from / kPieceAlign * kPieceAlign;
  const auto length = static_cast<size_t>(std::min<uint64_t>(kMapPiece, fileSize_ - offset));
  void* map = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, static_cast<off_t>(offset));
  if (map == MAP_FAILED) return false;
  ::madvise(map, length, MADV_SEQUENTIAL);
  Unmap();
  map_ = static_cast<const char*>(map);
  mapOffset_ = offset;
  mapLength_ = length;
  return true;
}

void ChunkScanner::Unmap() {
  if (map_) ::munmap(const_cast<char*>(map_), mapLength_);
  map_ = nullptr;
  mapLength_ = 0;
}

ssize_t ChunkScanner::Fill(int fd, size_t length) {
  if (map_ && buf_ != buffer_.get()) {
    if (handed_ < fileSize_) {
      const auto n = static_cast<size_t>(std::min<uint64_t>(kBufferSize - length, fileSize_ - handed_));
      // The next piece holds the bytes kept and these: buf_ stands at base_ in it.
      const bool inPiece = handed_ + n <= mapOffset_ + mapLength_;
      if (inPiece || MapPiece(fd, base_)) {
        buf_ = map_ + (base_ - mapOffset_);
        handed_ += n;
        return static_cast<ssize_t>(n);
      }
    }
    // The mapping is used up (or the next piece could not be mapped): the rest of the file,
    // with what it has gained since, is read after the bytes not yet taken.
    if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
    std::memcpy(buffer_.get(), buf_, length);
    buf_ = buffer_.get();
    if (::lseek(fd, static_cast<off_t>(handed_), SEEK_SET) < 0) return -1;
  }
  return ::read(fd, buffer_.get() + length, kBufferSize - length);
}

ScanSummary ChunkScanner::Scan(int fd, const std::function<void(const ScannedChunk&)>& found,
                               const std::function<bool(const ScanProgress&)>& progress) {
  found_ = &found;
  base_ = 0;
  lineStart_ = 0;
  lineEnds_ = carriageReturns_ = 0;
  plain_ = true;
  openLineHasFirst_ = false;
  ScanSummary summary;
  if (reading_ == ScanReading::MapWhenPossible && Map(fd)) {
    CatchLostPages();
    MappedScan scan{&map_, &mapLength_, {}};
    // The scan of the thread before, back in place however this one ends.
    struct Restore {
      MappedScan* outer;
      ~Restore() { mappedScan = outer; }
    } restore{mappedScan};
    if (sigsetjmp(scan.back, 1) == 0) {
      mappedScan = &scan;
      ScanFile(fd, progress, summary);
    } else {
      summary = ScanSummary{};  // a page lost: the file was cut short
      summary.readFailed = true;
      summary.plainText = false;
    }
    mappedScan = restore.outer;
    Unmap();
  } else {
    if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
    buf_ = buffer_.get();
    ScanFile(fd, progress, summary);
  }
  found_ = nullptr;
  return summary;
}

void ChunkScanner::ScanFile(int fd, const std::function<bool(const ScanProgress&)>& progress, ScanSummary& summary) {
  size_t length = 0, scanned = 0;
  bool end = false, textEnded = false;
  while (!end) {
    ssize_t n = -1;
    if (platform::faults::Hit(platform::faults::Op::Read))
      errno = EIO;  // as a failing disk
    else
      n = Fill(fd, length);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) summary.readFailed = true;
    if (n <= 0)
      end = true;
    else
      length += static_cast<size_t>(n);
    const size_t before = length;
    ScanBytes(scanned, length);
    if (length != before) end = textEnded = true;  // a Ctrl-Z: the rest is no text
    scanned = length;
    if (end) break;
    if (lineStart_ == 0 && length == kBufferSize) {
      // One line fills the buffer: take its whole chunks, keep the rest from a chunk start.
      size_t at = 0;
      for (; at + kChunk + 1 <= length; at += kChunk) TakeChunkAt(at, length, length, false);
      lineStart_ = at;
    }
    if (progress) {
      const ScanProgress passed = Progress(length);
      if (!progress(passed)) {
        summary.stopped = true;
        summary.size = passed.passed;  // of the bytes passed
        summary.plainText = passed.plainText;
        return;
      }
    }
    if (buf_ == buffer_.get())
      std::memmove(buffer_.get(), buf_ + lineStart_, length - lineStart_);
    else
      buf_ += lineStart_;  // in the mapping the bytes kept stay where they are
    base_ += lineStart_;
    length -= lineStart_;
    scanned -= lineStart_;
    lineStart_ = 0;
  }
  if (lineStart_ < length) TakeLine(lineStart_, length, length, false);  // a last line without its end
  summary.size = base_ + length;
  // Nothing left in the buffer after a move: the bytes moved out ended with a line end.
  summary.endsWithLineEnd = length > 0 ? buf_[length - 1] == '\n' : base_ > 0;
  summary.plainText = plainText_ && plain_ && !textEnded && lineEnds_ == carriageReturns_ && !summary.readFailed;
}

}  // namespace tesselin

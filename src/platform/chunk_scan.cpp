#include "platform/chunk_scan.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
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
}  // namespace

ChunkScanner::ChunkScanner(std::string_view first, std::string_view second)
    : keywords_{first, second},
      first_{first.empty() ? '\n' : first[0], second.empty() ? '\n' : second[0]},
      buffer_(std::make_unique<char[]>(kBufferSize)) {}

ChunkScanner::~ChunkScanner() = default;

void ChunkScanner::TakeChunkAt(size_t at, size_t textEnd, size_t rawEnd, bool hasLineEnd) {
  const size_t available = textEnd - at;
  if (available == 0) return;
  const char* text = buffer_.get() + at;
  for (int k = 0; k < 2; ++k) {
    std::string_view keyword = keywords_[k];
    if (keyword.empty() || text[0] != keyword[0] || available < keyword.size() ||
        std::memcmp(text, keyword.data(), keyword.size()) != 0)
      continue;
    ScannedChunk chunk;
    chunk.keyword = k;
    chunk.text = std::string_view(text, std::min(available, kChunk));
    // A chunk takes the line end when it comes within its 127 bytes with the text.
    chunk.endsLine = hasLineEnd && available < kChunk;
    chunk.offset = base_ + at;
    chunk.end = base_ + (chunk.endsLine ? rawEnd : at + chunk.text.size());
    (*found_)(chunk);
    return;
  }
}

void ChunkScanner::TakeLine(size_t start, size_t textEnd, size_t rawEnd, bool hasLineEnd) {
  const char* buf = buffer_.get();
  size_t at = start;
  do {
    if (buf[at] == first_[0] || buf[at] == first_[1]) TakeChunkAt(at, textEnd, rawEnd, hasLineEnd);
    at += kChunk;
  } while (at < textEnd);
}

inline void ChunkScanner::TakeLineEnd(size_t lf) {
  const char* buf = buffer_.get();
  const size_t start = lineStart_;
  lineStart_ = lf + 1;
  ++lineEnds_;
  const bool crLf = lf > start && buf[lf - 1] == '\r';
  plain_ = plain_ && crLf;
  const size_t textEnd = crLf ? lf - 1 : lf;
  if (textEnd - start >= kChunk) {
    TakeLine(start, textEnd, lf + 1, true);
  } else if (buf[start] == first_[0] || buf[start] == first_[1]) {
    TakeChunkAt(start, textEnd, lf + 1, true);
  }
}

void ChunkScanner::ScanBytesPortable(size_t from, size_t& to) {
  const char* buf = buffer_.get();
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

// Sixty-four bytes a step: line ends, carriage returns and a Ctrl-Z found in one pass.
__attribute__((target("avx2,popcnt,bmi"))) void ChunkScanner::ScanBytesAvx2(size_t from, size_t& to) {
  const char* buf = buffer_.get();
  const __m256i lf = _mm256_set1_epi8('\n'), cr = _mm256_set1_epi8('\r'), eof = _mm256_set1_epi8('\x1a');

  size_t i = from;
  for (; i + 64 <= to; i += 64) {
    __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(buf + i));
    __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(buf + i + 32));
    uint64_t lfs = Matches(a, b, lf), crs = Matches(a, b, cr);
    if (uint64_t zs = Matches(a, b, eof)) {
      // The end of a text file: only what comes before it counts.
      const uint64_t before = (uint64_t{1} << __builtin_ctzll(zs)) - 1;
      lfs &= before;
      crs &= before;
      to = i + static_cast<size_t>(__builtin_ctzll(zs));
      plain_ = false;
    }
    carriageReturns_ += static_cast<uint64_t>(__builtin_popcountll(crs));
    for (; lfs != 0; lfs &= lfs - 1) TakeLineEnd(i + static_cast<size_t>(__builtin_ctzll(lfs)));
    if (to < i + 64) return;
  }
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
  const char* buf = buffer_.get();
  const auto pending = static_cast<uint64_t>(std::count(buf + lineStart_, buf + length, '\r'));
  progress.plainText = plain_ && carriageReturns_ - pending == lineEnds_;
  return progress;
}

ScanSummary ChunkScanner::Scan(int fd, const std::function<void(const ScannedChunk&)>& found,
                               const std::function<bool(const ScanProgress&)>& progress) {
  found_ = &found;
  base_ = 0;
  lineStart_ = 0;
  lineEnds_ = carriageReturns_ = 0;
  plain_ = true;
  ScanSummary summary;
  char* buf = buffer_.get();
  size_t length = 0, scanned = 0;
  bool end = false, textEnded = false;
  while (!end) {
    ssize_t n = -1;
    if (platform::faults::Hit(platform::faults::Op::Read))
      errno = EIO;  // as a failing disk
    else
      n = ::read(fd, buf + length, kBufferSize - length);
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
        found_ = nullptr;
        return summary;
      }
    }
    std::memmove(buf, buf + lineStart_, length - lineStart_);
    base_ += lineStart_;
    length -= lineStart_;
    scanned -= lineStart_;
    lineStart_ = 0;
  }
  if (lineStart_ < length) TakeLine(lineStart_, length, length, false);  // a last line without its end
  summary.size = base_ + length;
  // Nothing left in the buffer after a move: the bytes moved out ended with a line end.
  summary.endsWithLineEnd = length > 0 ? buf[length - 1] == '\n' : base_ > 0;
  summary.plainText = plain_ && !textEnded && lineEnds_ == carriageReturns_ && !summary.readFailed;
  found_ = nullptr;
  return summary;
}

}  // namespace tesselin

#pragma once
// A fast scan of a message file for the chunks that begin with its keywords. It finds the
// same chunks as ChunkReader (at most 127 bytes of a line's text, CR LF read as LF, a lone
// CR an ordinary byte, a Ctrl-Z the end of the text), but works line by line over large
// buffers: line ends are found sixteen bytes at a time, the keywords are compared at each
// line start, and the 127-byte pieces are worked out only for lines longer than that.
//
// It also tells where each found chunk lies in the file, and whether the file is plain CR LF
// text, so that a rewrite can copy the bytes it does not change as they stand.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace tesselin {

// A chunk that begins with one of the scanned keywords.
struct ScannedChunk {
  int keyword = 0;        // 0: the first keyword given to the scanner, 1: the second
  std::string_view text;  // the chunk's text: up to its line end or its 127th byte
  uint64_t offset = 0;    // where the chunk begins in the file
  uint64_t end = 0;       // just past the chunk in the file, past its CR LF when it has one
  bool endsLine = false;  // the chunk holds its line end
};

// What a whole scan found.
struct ScanSummary {
  bool readFailed = false;
  uint64_t size = 0;  // bytes in the file
  // The file is plain CR LF text: no Ctrl-Z, no LF without its CR, no CR without its LF.
  // Then text-mode reading changes nothing but CR LF into LF, and text-mode writing of what
  // was read gives the same bytes back.
  bool plainText = true;
  bool endsWithLineEnd = false;  // the last byte is an LF
  // The progress hook ended the scan before the end of the file; size and plainText then
  // tell of the bytes passed.
  bool stopped = false;
};

// How far a scan has come, told after each buffer.
struct ScanProgress {
  // Every chunk that begins before this offset has been handed over, and it ends there or
  // before: the bytes up to it are lines (or 127-byte pieces of a long line) taken whole.
  uint64_t passed = 0;
  // The bytes before `passed` are plain CR LF text (see ScanSummary::plainText).
  bool plainText = true;
};

class ChunkScanner {
 public:
  ChunkScanner(std::string_view first, std::string_view second);
  ~ChunkScanner();
  ChunkScanner(const ChunkScanner&) = delete;
  ChunkScanner& operator=(const ChunkScanner&) = delete;

  // Reads the open file from its start to its end and hands every chunk that begins with
  // one of the keywords to `found`, in file order. The chunk's text is valid during the call.
  // After each buffer but the last, `progress` (when given) is told how far the scan has
  // come; it returns false to stop the scan there. A read counts as one for fault injection
  // (platform/faults.h); the failed one ends the scan as a read error.
  ScanSummary Scan(int fd, const std::function<void(const ScannedChunk&)>& found,
                   const std::function<bool(const ScanProgress&)>& progress = {});

 private:
  void TakeLine(size_t start, size_t textEnd, size_t rawEnd, bool hasLineEnd);
  void TakeChunkAt(size_t at, size_t textEnd, size_t rawEnd, bool hasLineEnd);
  // Takes the lines that end in buffer bytes [from, to); a Ctrl-Z cuts `to` where it stands.
  void ScanBytes(size_t from, size_t& to);
  void ScanBytesPortable(size_t from, size_t& to);
  void ScanBytesAvx2(size_t from, size_t& to);
  // Takes the line that ends with the LF at buffer byte lf.
  void TakeLineEnd(size_t lf);
  // What the scan has passed, with the buffer's bytes [0, length) scanned.
  ScanProgress Progress(size_t length) const;

  std::string_view keywords_[2];
  char first_[2];  // their first bytes (an LF, which begins no chunk, for an empty keyword)
  std::unique_ptr<char[]> buffer_;
  const std::function<void(const ScannedChunk&)>* found_ = nullptr;
  uint64_t base_ = 0;      // the file offset of buffer_[0]
  size_t lineStart_ = 0;   // the start of the line (or of its next chunk) not yet taken
  uint64_t lineEnds_ = 0;  // LF bytes seen
  uint64_t carriageReturns_ = 0;
  bool plain_ = true;
};

}  // namespace tesselin

#pragma once
// A fast scan of a message file for the chunks that begin with its keywords. It finds the
// same chunks as ChunkReader (at most 127 bytes of a line's text, CR LF read as LF, a lone
// CR an ordinary byte, a Ctrl-Z the end of the text), but works over large buffers, 64
// bytes a step: line ends, carriage returns and the keywords' first bytes are found by
// masks, only the lines that hold such a first byte are taken one by one, and their 127-byte
// pieces are worked out only for lines longer than that.
//
// It also tells where each found chunk lies in the file, and whether the file is plain CR LF
// text, so that a rewrite can copy the bytes it does not change as they stand.
//
// A regular file is mapped into memory rather than copied into the buffer: the bytes are
// then touched once, by the scan. The mapping is still worked through buffer by buffer, as
// the reads would go: the same progress points, one read a buffer for fault injection.
// Bytes added to the file after the mapping are read as a read would read them; a file cut
// short while it is mapped ends the scan as a read error (the first mapped scan puts a
// SIGBUS handler in place that catches the lost pages of a scan's mapping and passes any
// other SIGBUS on to the handler there was). Anything that cannot be mapped is read.
#include <sys/types.h>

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

// How a scan reads its file; tests compare the two ways.
enum class ScanReading {
  MapWhenPossible,  // a regular file that is not empty is mapped, anything else read
  ByRead,           // every file read into the buffer
};

// What a scan works out: the chunks always; whether the file is plain CR LF text only when
// asked (otherwise ScanSummary::plainText and ScanProgress::plainText are false), which a
// listing of titles has no use for.
enum class ScanFor { ChunksAndPlainText, Chunks };

class ChunkScanner {
 public:
  ChunkScanner(std::string_view first, std::string_view second, ScanReading reading = ScanReading::MapWhenPossible,
               ScanFor scanFor = ScanFor::ChunksAndPlainText);
  ~ChunkScanner();
  ChunkScanner(const ChunkScanner&) = delete;
  ChunkScanner& operator=(const ChunkScanner&) = delete;

  // Reads the open file from its start to its end and hands every chunk that begins with
  // one of the keywords to `found`, in file order. The chunk's text is valid during the call
  // (a copy of the file's bytes).
  // After each buffer but the last, `progress` (when given) is told how far the scan has
  // come; it returns false to stop the scan there. A read counts as one for fault injection
  // (platform/faults.h); the failed one ends the scan as a read error.
  ScanSummary Scan(int fd, const std::function<void(const ScannedChunk&)>& found,
                   const std::function<bool(const ScanProgress&)>& progress = {});

 private:
  // The scan of Scan, over bytes that may be mapped: a lost page of the mapping ends it
  // (see Scan).
  void ScanFile(int fd, const std::function<bool(const ScanProgress&)>& progress, ScanSummary& summary);
  // Puts the next bytes of the file after buffer byte `length`, at most up to the end of
  // the buffer, as read() does: from the mapping while it lasts, then from the file.
  ssize_t Fill(int fd, size_t length);
  // Maps the file's first piece when it can; false leaves the file to be read.
  bool Map(int fd);
  // Maps the piece that holds the byte `from` and the buffer's worth after it, in place of
  // the one before; false (the one before kept) when it cannot.
  bool MapPiece(int fd, uint64_t from);
  void Unmap();
  void TakeLine(size_t start, size_t textEnd, size_t rawEnd, bool hasLineEnd);
  void TakeChunkAt(size_t at, size_t textEnd, size_t rawEnd, bool hasLineEnd);
  // Takes the lines that end in buffer bytes [from, to); a Ctrl-Z cuts `to` where it stands.
  void ScanBytes(size_t from, size_t& to);
  void ScanBytesPortable(size_t from, size_t& to);
  void ScanBytesAvx2(size_t from, size_t& to);
  // Takes the line that ends with the LF at buffer byte lf: counts it and tells a bare LF.
  void TakeLineEnd(size_t lf);
  // Takes the line from lineStart_ to the LF at buffer byte lf, whose CR is before it or not.
  void TakeEndedLine(size_t lf, bool crLf);
  // What the scan has passed, with the buffer's bytes [0, length) scanned.
  ScanProgress Progress(size_t length) const;

  std::string_view keywords_[2];
  char first_[2];  // their first bytes (an LF, which begins no chunk, for an empty keyword)
  const ScanReading reading_;
  const bool plainText_;            // ScanFor::ChunksAndPlainText
  std::unique_ptr<char[]> buffer_;  // made when the file is read
  // The bytes scanned: the buffer, or the place in the mapping that stands for it.
  const char* buf_ = nullptr;
  uint64_t fileSize_ = 0;      // the file's size when it was mapped
  const char* map_ = nullptr;  // the mapped piece of the file, or null
  uint64_t mapOffset_ = 0;     // where the piece begins in the file
  size_t mapLength_ = 0;
  uint64_t handed_ = 0;  // the bytes of the file that a Fill has handed over from the mapping
  char text_[127];       // the copy of a found chunk's text
  const std::function<void(const ScannedChunk&)>* found_ = nullptr;
  uint64_t base_ = 0;      // the file offset of buffer_[0]
  size_t lineStart_ = 0;   // the start of the line (or of its next chunk) not yet taken
  uint64_t lineEnds_ = 0;  // LF bytes seen
  uint64_t carriageReturns_ = 0;
  bool plain_ = true;
  // The line not yet taken may hold a keyword's first byte (ScanBytesAvx2 tells; false only
  // when it holds none).
  bool openLineHasFirst_ = false;
};

}  // namespace tesselin

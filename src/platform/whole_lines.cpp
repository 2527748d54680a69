#include "platform/whole_lines.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/dos_fs.h"
#include "platform/text_file.h"

namespace tesselin::platform {
namespace {

// A line this long is measured first, so that it is read into a string of its own size
// rather than one grown by doubling (which takes up to twice the line, and the old string
// beside the new one while it grows).
constexpr size_t kMeasuredLine = 64 << 10;

// The text lengths of the lines longer than kMeasuredLine, in file order, as the chunk
// reader will give them: up to each LF, a CR before the LF not counted, the text ending at
// the first Ctrl-Z. Nothing when the file cannot be read: the lengths only spare memory.
std::vector<size_t> MeasureLongLines(const std::filesystem::path& host) {
  std::vector<size_t> lengths;
  OpenedFile file = OpenRegularFile(host);
  if (file.result != OpenResult::Ok) return lengths;
  if (file.size <= static_cast<long long>(kMeasuredLine)) {
    ::close(file.fd);
    return lengths;
  }
  constexpr size_t kBuffer = 1 << 20;
  auto buffer = std::make_unique<char[]>(kBuffer);
  size_t length = 0;  // the bytes of the current line so far
  bool lastWasCr = false;
  auto endLine = [&](size_t text) {
    if (text > kMeasuredLine) lengths.push_back(text);
  };
  for (;;) {
    ssize_t n = ::read(file.fd, buffer.get(), kBuffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    const char* p = buffer.get();
    const char* end = p + n;
    bool endMark = false;
    if (const void* z = std::memchr(p, '\x1a', static_cast<size_t>(n))) {
      end = static_cast<const char*>(z);
      endMark = true;
    }
    while (p < end) {
      const auto* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
      if (!lf) {
        length += static_cast<size_t>(end - p);
        lastWasCr = end[-1] == '\r';
        break;
      }
      length += static_cast<size_t>(lf - p);
      bool crBefore = lf > p ? lf[-1] == '\r' : lastWasCr;
      endLine(length - (crBefore && length > 0 ? 1 : 0));
      length = 0;
      lastWasCr = false;
      p = lf + 1;
    }
    if (endMark) break;
  }
  endLine(length);
  ::close(file.fd);
  return lengths;
}

}  // namespace

LinesRead ReadWholeLines(std::string_view dosPath, std::vector<std::string>& lines, EndMark* endMark) {
  ChunkReader reader;
  switch (reader.Open(dosPath)) {
    case OpenResult::Ok:
      break;
    case OpenResult::Missing:
      return LinesRead::Missing;
    case OpenResult::Unreadable:
      return LinesRead::Unreadable;
  }
  std::vector<size_t> longLines;
  if (auto host = Dos().Resolve(dosPath)) longLines = MeasureLongLines(*host);
  size_t nextLong = 0;
  bool measured = false;  // line holds the room its measured length asks for

  std::string line;  // the line being read; its room is used again for the next short one
  long lineNumber = 1;
  auto keep = [&] {
    if (!line.empty()) {
      if (measured) {
        lines.push_back(std::move(line));
        line = std::string();
      } else {
        lines.emplace_back(line);  // a string of the line's own length
      }
    }
    line.clear();
    measured = false;
  };
  std::string_view chunk;
  while (reader.ReadChunkView(chunk)) {
    bool ends = chunk.ends_with('\n');
    if (ends) chunk.remove_suffix(1);
    if (!measured && line.size() + chunk.size() > kMeasuredLine && nextLong < longLines.size()) {
      std::string room;
      room.reserve(std::max(longLines[nextLong++], line.size() + chunk.size()));
      room.append(line);
      line = std::move(room);
      measured = true;
    }
    line.append(chunk);
    if (!ends) continue;
    keep();
    ++lineNumber;
  }
  if (endMark) *endMark = {reader.BytesAfterEndMark() > 0 ? lineNumber : 0, reader.BytesAfterEndMark()};
  keep();
  return reader.Failed() ? LinesRead::Failed : LinesRead::Ok;
}

}  // namespace tesselin::platform

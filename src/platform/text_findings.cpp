/*
 * Walks the file once through the chunk reader and adds up the chunks until one ends in LF. A line
 * that took more than one is noted.
 */
#include "platform/text_findings.h"

namespace tesselin::platform {

TextFindings FindTextFindings(std::string_view dosPath,
                              const std::function<void(std::string_view chunk, long line)>& seen) {
  TextFindings found;
  ChunkReader reader;
  found.opened = reader.Open(dosPath);
  if (found.opened != OpenResult::Ok) return found;
  long line = 1;
  long long bytes = 0;
  long pieces = 0;
  auto endLine = [&](bool hasLineEnd) {
    if (pieces > 1) found.splitLines.push_back({line, bytes - (hasLineEnd ? 1 : 0), pieces});
    bytes = pieces = 0;
  };
  std::string_view chunk;
  while (reader.ReadChunkView(chunk)) {
    if (seen) seen(chunk, line);
    bytes += static_cast<long long>(chunk.size());
    ++pieces;
    if (!chunk.ends_with('\n')) continue;
    endLine(true);
    ++line;
  }
  // The last line may lack an LF. After a final LF pieces is 0, so nothing is added.
  endLine(false);
  found.readFailed = reader.Failed();
  if (reader.BytesAfterEndMark() > 0) found.endMark = {line, reader.BytesAfterEndMark()};
  return found;
}

}  // namespace tesselin::platform

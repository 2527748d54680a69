// The chunk reader on any bytes: chunks of at most 127 bytes ending at their one LF, and the
// chunks together give exactly what a bulk read of the same file gives.
#include <cstdlib>

#include "input_file.h"
#include "platform/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using tesselin::platform::ChunkReader;
  using tesselin::platform::OpenResult;
  std::string path = tesselin::fuzz::PutInput("\\IN.TXT", data, size);
  ChunkReader reader;
  if (reader.Open(path) != OpenResult::Ok) return 0;
  std::string chunk, chunks;
  while (reader.ReadChunk(chunk)) {
    if (chunk.size() > 127) std::abort();
    size_t lf = chunk.find('\n');
    if (lf != std::string::npos && lf + 1 != chunk.size()) std::abort();
    chunks += chunk;
  }
  ChunkReader bulk;
  if (bulk.Open(path) != OpenResult::Ok) std::abort();
  std::string text, all;
  while (bulk.ReadBulk(text)) all += text;
  if (all != chunks) std::abort();
  return 0;
}

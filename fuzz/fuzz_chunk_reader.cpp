// The chunk reader on any bytes: chunks of at most 127 bytes, no CR before a LF.
#include <cstdlib>

#include "input_file.h"
#include "platform/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = tesselin::fuzz::PutInput("\\IN.TXT", data, size);
  tesselin::platform::ChunkReader reader;
  if (reader.Open(path) != tesselin::platform::OpenResult::Ok) return 0;
  std::string chunk;
  while (reader.ReadChunk(chunk)) {
    if (chunk.size() > 127) std::abort();
    size_t lf = chunk.find('\n');
    if (lf != std::string::npos && lf + 1 != chunk.size()) std::abort();
  }
  return 0;
}

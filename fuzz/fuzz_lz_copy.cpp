// The LZ copy on any bytes: a file that is not compressed is copied byte for byte; a
// compressed one, however broken, either expands or fails with the old copy left whole.
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "input_file.h"
#include "platform/dos_fs.h"
#include "platform/lz_copy.h"

namespace {
using namespace tesselin;

std::string Bytes(const std::string& dosPath) {
  auto host = platform::Dos().Resolve(dosPath);
  std::ifstream in(*host, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string source = fuzz::PutInput("\\IN\\A.LZH", data, size);
  const std::string before = "previous copy";
  const std::string destination = fuzz::PutInput("\\OUT\\A.LZH", reinterpret_cast<const uint8_t*>(before.data()),
                                                 before.size());
  platform::CopyStatus status = platform::CopyExpanding(source, destination);
  const std::string input(reinterpret_cast<const char*>(data), size);
  const bool compressed = input.starts_with("SZDD\x88\xf0\x27\x33");
  if (!compressed) FUZZ_CHECK(status == platform::CopyStatus::Copied && Bytes(destination) == input);
  if (status != platform::CopyStatus::Copied) FUZZ_CHECK(Bytes(destination) == before);
  return 0;
}

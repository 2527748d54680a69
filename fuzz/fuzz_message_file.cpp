// Message files on any bytes: the titles, every block read, and a block appended and deleted
// again, with the block count checked after each rewrite. The scan and the rewrite that
// copies byte ranges are compared with their chunk-by-chunk counterparts.
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "input_file.h"
#include "messages/message_file.h"
#include "platform/dos_fs.h"

namespace {
using namespace tesselin;

class AnyBlock : public TitledBlockParser {};

class FuzzBlock : public MessageBlock {
 public:
  void WriteTo(BlockOutput& out) const override {
    out.WriteLine("SUB:fuzz");
    out.WriteLine("body");
    out.WriteLine("/POST");
  }
};

std::string Bytes(const std::string& dosPath) {
  auto host = platform::Dos().Resolve(dosPath);
  std::ifstream in(*host, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Rewrites block n both ways, from the same input, and checks that they agree.
void CompareRewrites(const uint8_t* data, size_t size, int n, const MessageBlock* block) {
  MessageFile byRanges(fuzz::PutInput("\\M\\A.SYM", data, size));
  MessageFile byChunks(fuzz::PutInput("\\M\\B.SYM", data, size));
  if (byRanges.RewriteBlock(n, block) != byChunks.RewriteBlockByChunks(n, block)) std::abort();
  if (platform::Dos().Exists(byRanges.MessagePath()) != platform::Dos().Exists(byChunks.MessagePath())) std::abort();
  if (platform::Dos().Exists(byRanges.MessagePath()) && Bytes(byRanges.MessagePath()) != Bytes(byChunks.MessagePath()))
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MessageFile file(fuzz::PutInput("\\M\\IN.SYM", data, size));
  std::vector<std::string> titles = file.ListTitles();
  if (titles != file.ListTitlesByChunks()) std::abort();
  int blocks = file.CountBlocks();
  if (blocks != static_cast<int>(titles.size())) std::abort();
  for (int n = 0; n <= blocks && n < 50; ++n) {
    AnyBlock parser;
    if (!file.ReadBlock(n, parser)) std::abort();
  }
  FuzzBlock block;
  for (int n : {blocks / 2, blocks - 1, blocks}) {
    CompareRewrites(data, size, n, &block);
    CompareRewrites(data, size, n, nullptr);
  }
  if (file.RewriteBlock(blocks, &block) != RewriteResult::Rewritten) std::abort();
  if (file.CountBlocks() != blocks + 1 || file.ListTitles().back() != "fuzz") std::abort();
  if (file.RewriteBlock(blocks, nullptr) != RewriteResult::Rewritten) std::abort();
  if (file.CountBlocks() != blocks) std::abort();
  return 0;
}

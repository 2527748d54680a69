// Message files on any bytes: the titles, every block read, and a block appended and deleted
// again, with the block count checked after each rewrite.
#include <cstdlib>

#include "input_file.h"
#include "mail/message_file.h"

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
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MessageFile file(fuzz::PutInput("\\M\\IN.SYM", data, size));
  file.ListTitles();
  int blocks = file.CountBlocks();
  for (int n = 0; n <= blocks && n < 50; ++n) {
    AnyBlock parser;
    if (!file.ReadBlock(n, parser)) std::abort();
  }
  FuzzBlock block;
  if (file.RewriteBlock(blocks, &block) != RewriteResult::Rewritten) std::abort();
  if (file.CountBlocks() != blocks + 1 || file.ListTitles().back() != "fuzz") std::abort();
  if (file.RewriteBlock(blocks, nullptr) != RewriteResult::Rewritten) std::abort();
  if (file.CountBlocks() != blocks) std::abort();
  return 0;
}

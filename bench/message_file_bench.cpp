// RewriteBlock and ListTitles on a large message file, against cp + sync and cat of the same
// file run in turn with them. The file size in MB comes from TESSELIN_BENCH_MB (default 200).
// Every benchmark reports the medians of its rounds, their ratio and the peak memory of one
// more run in a child process (tools/bench.sh prints them).
#include "messages/message_file.h"

#include <stdlib.h>
#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "platform/codec.h"
#include "platform/dos_fs.h"
#include "platform/drive_map.h"

namespace {

using tesselin::platform::Sjis;
namespace fs = std::filesystem;
using namespace tesselin;

constexpr const char* kDosFile = "C:\\BIG.SYM";
fs::path root, hostFile;
int blockCount = 0;

class Block : public MessageBlock {
 public:
  void WriteTo(BlockOutput& out) const override {
    out.WriteLine("SUB:benchmark block");
    for (int i = 0; i < 20; ++i) out.WriteLine(std::string(60, 'b'));
    out.WriteLine("/POST");
  }
};

// Blocks of varied lines: short ones, 72-byte ones, some longer than a 127-byte chunk, and
// double-byte text.
void MakeFile(size_t megabytes) {
  std::ofstream out(hostFile, std::ios::binary);
  std::vector<char> buffer(1 << 20);
  out.rdbuf()->pubsetbuf(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  const std::string lines[] = {
      std::string(72, 'x'), "short line", "", std::string(200, 'y'), std::string(36, 'z') + Sjis("日本語の本文"),
      std::string(130, 'w')};
  size_t written = 0;
  for (int b = 0; written < megabytes << 20; ++b) {
    std::string block = "TO:12345\r\nSUB:title " + std::to_string(b) + "\r\n";
    for (int i = 0; i < 30; ++i) block += lines[(b + i) % std::size(lines)] + "\r\n";
    block += "/POST\r\n";
    out << block;
    written += block.size();
    blockCount = b + 1;
  }
}

int Run(std::vector<std::string> args, const char* outputFile = nullptr) {
  return bench::RunProgram(std::move(args), outputFile);
}

double PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void CpSync() {
  fs::path copy = root / "copy";
  Run({"cp", hostFile.string(), copy.string()});
  Run({"sync", copy.string()});
  fs::remove(copy);
}

// cp followed by an fsync of the copy, as RewriteBlock makes the new file durable before it
// deletes the work file.
const bench::Floor kCpSync{"cp + sync", CpSync};
const bench::Floor kCat{"cat", [] { Run({"cat", hostFile.string()}, "/dev/null"); }};

template <typename Body>
void Measure(benchmark::State& state, const bench::Floor& floor, Body body) {
  bench::MeasureAgainstFloor(state, floor, body);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fs::file_size(hostFile)));
}

void BM_RewriteReplace(benchmark::State& state) {
  Block block;
  Measure(state, kCpSync, [&] {
    if (MessageFile(kDosFile).RewriteBlock(blockCount / 2, &block) != RewriteResult::Rewritten)
      state.SkipWithError("rewrite failed");
  });
}

void BM_RewriteInsert(benchmark::State& state) {
  Block block;
  Measure(state, kCpSync, [&] {
    if (MessageFile(kDosFile).RewriteBlock(blockCount, &block) != RewriteResult::Rewritten)
      state.SkipWithError("rewrite failed");
    ++blockCount;
  });
}

void BM_RewriteDelete(benchmark::State& state) {
  Measure(state, kCpSync, [&] {
    if (MessageFile(kDosFile).RewriteBlock(blockCount / 2, nullptr) != RewriteResult::Rewritten)
      state.SkipWithError("rewrite failed");
    --blockCount;
  });
}

// A message file of a few posts, as most are: a rewrite's fixed costs (the work file, the
// flush, the rename) against the chunk-by-chunk way.
constexpr const char* kSmallDosFile = "C:\\SMALL.SYM";

void MakeSmallFile() {
  std::ofstream out(root / "SMALL.SYM", std::ios::binary);
  for (int b = 0; b < 6; ++b) {
    out << "TO:12345\r\nSUB:small " << b << "\r\n";
    for (int i = 0; i < 10; ++i) out << std::string(60, 's') << "\r\n";
    out << "/POST\r\n";
  }
}

void BM_RewriteSmallFile(benchmark::State& state) {
  Block block;
  const bool byChunks = state.range(0) != 0;
  for (auto _ : state) {
    MessageFile file(kSmallDosFile);
    RewriteResult result = byChunks ? file.RewriteBlockByChunks(3, &block) : file.RewriteBlock(3, &block);
    if (result != RewriteResult::Rewritten) state.SkipWithError("rewrite failed");
  }
  state.SetLabel(byChunks ? "by chunks" : "by ranges");
}
BENCHMARK(BM_RewriteSmallFile)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same rewrite chunk by chunk, as every file that is not plain CR LF text is rewritten.
void BM_RewriteReplaceByChunks(benchmark::State& state) {
  Block block;
  Measure(state, kCpSync, [&] {
    if (MessageFile(kDosFile).RewriteBlockByChunks(blockCount / 2, &block) != RewriteResult::Rewritten)
      state.SkipWithError("rewrite failed");
  });
}

void BM_ListTitlesByChunks(benchmark::State& state) {
  Measure(state, kCat, [&] { benchmark::DoNotOptimize(MessageFile(kDosFile).ListTitlesByChunks().size()); });
}

void BM_ListTitles(benchmark::State& state) {
  size_t titles = 0;
  Measure(state, kCat, [&] { titles = MessageFile(kDosFile).ListTitles().size(); });
  state.counters["titles"] = static_cast<double>(titles);
}

BENCHMARK(BM_RewriteReplace)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RewriteInsert)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RewriteDelete)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RewriteReplaceByChunks)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListTitles)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListTitlesByChunks)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const char* mb = std::getenv("TESSELIN_BENCH_MB");
  size_t megabytes = mb ? std::strtoul(mb, nullptr, 10) : 200;
  std::string pattern = (fs::temp_directory_path() / "tesselin-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return 1;
  root = pattern;
  hostFile = root / "BIG.SYM";
  platform::DriveMap drives;
  drives.Set('C', root);
  platform::Dos().SetDriveMap(drives);
  MakeFile(megabytes);
  MakeSmallFile();
  std::printf("message file: %zu bytes, %d blocks; peak RSS after making it %.1f MB\n",
              static_cast<size_t>(fs::file_size(hostFile)), blockCount, PeakRssMb());

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::printf("peak RSS of this process, making the file included: %.1f MB\n", PeakRssMb());
  fs::remove_all(root);
  return 0;
}

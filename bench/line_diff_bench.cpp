// The line diff on scripts of 100,000 lines: a few edits far apart, a block of entries moved
// (as a save regroups them), and two texts with nothing in common (the search stops early).
#include "platform/line_diff.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using tesselin::platform::DiffLines;

std::vector<std::string> Script(int lines, const std::string& word) {
  std::vector<std::string> text;
  for (int i = 0; i < lines; ++i) text.push_back(i % 5 == 0 ? "*-------" : "\t" + word + ":" + std::to_string(i));
  return text;
}

std::vector<std::string_view> Views(const std::vector<std::string>& lines) { return {lines.begin(), lines.end()}; }

void Run(benchmark::State& state, const std::vector<std::string>& a, const std::vector<std::string>& b) {
  auto oldLines = Views(a), newLines = Views(b);
  size_t changes = 0;
  for (auto _ : state) changes = DiffLines(oldLines, newLines).size();
  state.counters["changes"] = static_cast<double>(changes);
  state.SetItemsProcessed(state.iterations() * static_cast<long>(a.size() + b.size()));
}

void BM_FewEdits(benchmark::State& state) {
  auto a = Script(100000, "RC");
  auto b = a;
  for (size_t i = 3; i < b.size(); i += 9973) b[i] = "\tEDITED";
  Run(state, a, b);
}
BENCHMARK(BM_FewEdits)->Unit(benchmark::kMillisecond);

void BM_BlockMoved(benchmark::State& state) {
  auto a = Script(100000, "RC");
  auto b = a;
  std::rotate(b.begin() + 10000, b.begin() + 40000, b.begin() + 60000);
  Run(state, a, b);
}
BENCHMARK(BM_BlockMoved)->Unit(benchmark::kMillisecond);

void BM_NothingInCommon(benchmark::State& state) { Run(state, Script(100000, "RC"), Script(100000, "MD")); }
BENCHMARK(BM_NothingInCommon)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// What a keystroke costs in an edit box: the typed text merged back into bytes (only the
// changed middle is encoded anew), for a message body of growing size.
#include "ui/edit_text.h"

#include <benchmark/benchmark.h>

#include <string>

#include "platform/codec.h"

namespace {

using tesselin::platform::Sjis;

std::string Body(size_t characters) {
  std::string bytes;
  // The twin ED40 is bytes that a re-encoding would change.
  const std::string pieces[] = {Sjis("こんにちは"), "Velkarin ", "\xED\x40", "\r\n"};
  for (size_t i = 0; bytes.size() < characters * 2; ++i) bytes += pieces[i % 4];
  return bytes;
}

void BM_MergeOneKeystroke(benchmark::State& state) {
  const std::string bytes = Body(static_cast<size_t>(state.range(0)));
  const std::string shown = tesselin::ui::ShownText(bytes);
  size_t half = shown.size() / 2;
  while (half > 0 && (static_cast<unsigned char>(shown[half]) & 0xC0) == 0x80) --half;
  const std::string typed = shown.substr(0, half) + "x" + shown.substr(half);
  for (auto _ : state) benchmark::DoNotOptimize(tesselin::ui::MergeEdit(bytes, typed));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_MergeOneKeystroke)->Arg(100)->Arg(4000)->Arg(32000);

// The same keystroke as the body box hands it over: only the line it was typed in.
void BM_MergeOneKeystrokeInItsLine(benchmark::State& state) {
  const std::string bytes = Body(static_cast<size_t>(state.range(0)));
  size_t lineStart = bytes.rfind("\r\n", bytes.size() / 2);
  lineStart = lineStart == std::string::npos ? 0 : lineStart + 2;
  size_t lineEnd = bytes.find("\r\n", lineStart);
  if (lineEnd == std::string::npos) lineEnd = bytes.size();
  size_t line = 0;
  for (size_t at = bytes.find("\r\n"); at != std::string::npos && at < lineStart; at = bytes.find("\r\n", at + 2))
    ++line;
  const std::string typed = "x" + tesselin::ui::ShownText(bytes.substr(lineStart, lineEnd - lineStart));
  for (auto _ : state) benchmark::DoNotOptimize(tesselin::ui::MergeLineEdit(bytes, line, line, typed));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_MergeOneKeystrokeInItsLine)->Arg(100)->Arg(4000)->Arg(32000);

}  // namespace

BENCHMARK_MAIN();

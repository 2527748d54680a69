// The library download window on a title file of 100,000 lines: opening it (read and list
// filled), selecting every line (with the counters), a search that adds to the selection, and
// closing after one mark (the file written back); the search of the lines against a plain
// byte search. And the forum editor's re-highlight when a field gets the focus, on a list of
// 2,000 lines.
#include "forum/library_titles.h"

#include <string.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <string>

#include "bench_support.h"
#include "big_library.h"
#include "forum/forum_edit_dialog.h"
#include "forum/library_data_dialog.h"
#include "forum/library_download_dialog.h"
#include "platform/codec.h"
#include "script/patrol_script.h"
#include "silent_ui.h"
#include "ui/dialog.h"

namespace tesselin {
namespace {

namespace fs = std::filesystem;

using bench::BigLibrary;
using bench::PlayingUi;

constexpr int kTitleLines = 100'000;

std::vector<int> All(int count) {
  std::vector<int> all(count);
  std::iota(all.begin(), all.end(), 0);
  return all;
}

void BM_OpenTitleFile(benchmark::State& state) {
  BigLibrary library(kTitleLines);
  PlayingUi ui;
  ui::Services services{ui, {}};
  for (auto _ : state) {
    LibraryDownloadDialog dialog(services, library.script, library.forum, 1);
    dialog.Load();
    dialog.Open();
    benchmark::DoNotOptimize(dialog.List(LibraryDownloadDialog::kList).Count());
  }
}
BENCHMARK(BM_OpenTitleFile)->Unit(benchmark::kMillisecond);

// Runs measure on a window that is open on the big title file.
template <typename Fn>
void OnOpenWindow(benchmark::State& state, Fn measure) {
  BigLibrary library(kTitleLines);
  PlayingUi ui;
  ui::Services services{ui, {}};
  for (auto _ : state) {
    state.PauseTiming();
    LibraryDownloadDialog dialog(services, library.script, library.forum, 1);
    dialog.Load();
    dialog.Open();
    state.ResumeTiming();
    measure(dialog, ui);
  }
}

void BM_SelectAll(benchmark::State& state) {
  OnOpenWindow(state, [](LibraryDownloadDialog& dialog, PlayingUi&) {
    dialog.SelectItems(LibraryDownloadDialog::kList, All(kTitleLines));
    benchmark::DoNotOptimize(dialog.Static(LibraryDownloadDialog::kBytes).Text());
  });
}
BENCHMARK(BM_SelectAll)->Unit(benchmark::kMillisecond);

void BM_Search(benchmark::State& state) {
  const std::string text = platform::Sjis("月面");
  OnOpenWindow(state, [&](LibraryDownloadDialog& dialog, PlayingUi& ui) {
    ui.play = [&](ui::Dialog& search) {
      search.Type(LibraryDataDialog::kText, text);
      search.PressReturn();
    };
    dialog.Click(LibraryDownloadDialog::kSearch);
    benchmark::DoNotOptimize(dialog.Static(LibraryDownloadDialog::kFiles).Text());
  });
}
BENCHMARK(BM_Search)->Unit(benchmark::kMillisecond);

// The search itself, against its floor run in turn with it: a plain byte search (memmem) of
// the same text in every line.
void BM_FindTitles(benchmark::State& state) {
  BigLibrary library(kTitleLines);
  TitleFile file;
  if (LoadTitleFile(library.script.scanDir, library.forum.name, 1, file) != TitleRead::Ok)
    state.SkipWithError("no title file");
  const std::string text = platform::Sjis("月面");
  size_t found = 0;
  const bench::Floor byteSearch{"memmem", [&] {
                                  std::vector<int> hits;
                                  for (size_t i = 0; i < file.lines.size(); ++i)
                                    if (::memmem(file.lines[i].data(), file.lines[i].size(), text.data(), text.size()))
                                      hits.push_back(static_cast<int>(i));
                                  found = hits.size();
                                }};
  bench::MeasureAgainstFloor(state, byteSearch, [&] { found = FindTitles(file.lines, text).size(); });
  state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_FindTitles)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_WriteBackOneMark(benchmark::State& state) {
  OnOpenWindow(state, [](LibraryDownloadDialog& dialog, PlayingUi&) {
    dialog.SelectItems(LibraryDownloadDialog::kList, {kTitleLines / 2});
    dialog.Click(LibraryDownloadDialog::kMarkAdd);
    dialog.Click(LibraryDownloadDialog::kClose);
    benchmark::DoNotOptimize(dialog.Ended());
  });
}
BENCHMARK(BM_WriteBackOneMark)->Unit(benchmark::kMillisecond);

// A hand-made title file of one line of 256 MB: read whole, in memory near the file's size
// (the counters give the file's size and the peak memory of one read in a child process).
void BM_LoadTitleFileOfOneLongLine(benchmark::State& state) {
  BigLibrary library(1);
  constexpr size_t kMb = 1 << 20, kLineMb = 256;
  {
    std::ofstream out(library.Root() / "SCAN" / "FBIG.L01", std::ios::binary | std::ios::trunc);
    const std::string piece(kMb, 'x');
    for (size_t i = 0; i < kLineMb; ++i) out << piece;
    out << "\r\n";
  }
  auto load = [&] {
    TitleFile file;
    LoadTitleFile(library.script.scanDir, library.forum.name, 1, file);
    benchmark::DoNotOptimize(file.lines.size());
  };
  for (auto _ : state) load();
  state.counters["file_MB"] = kLineMb;
  state.counters["peak_rss_MB"] = bench::PeakRssMbInChild(load);
}
BENCHMARK(BM_LoadTitleFileOfOneLongLine)->Unit(benchmark::kMillisecond)->Iterations(3);

// A forum of 1,000 rooms and 1,000 libraries; the fields name half of each.
void BM_FocusReHighlight(benchmark::State& state) {
  BigLibrary library(2);
  {
    std::ofstream rooms(library.Root() / "LIST" / "FBIG.MES", std::ios::binary);
    rooms << platform::Sjis("番号 会議室名 未読") << "\r\n";
    for (int i = 1; i < 1000; ++i) rooms << i << " room " << i << "\r\n";
    rooms << "-----\r\n";
    std::ofstream libraries(library.Root() / "LIST" / "FBIG.LIB", std::ios::binary);
    libraries << platform::Sjis("番号 ライブラリ名 登録済") << "\r\n";
    for (int i = 1; i < 1000; ++i) libraries << i << " library " << i << "\r\n";
  }
  library.forum.rcItems = "1-100 200-300 400-500";
  library.forum.rtnItems = "2 4 6 8 500-600 700-800 900-999";
  library.forum.scaItems = "1-100 300-400";
  library.forum.dowItems = "500:1 600:2 700-800:3";
  PlayingUi ui;
  ui::Services services{ui, {}};
  ForumEditDialog dialog(services, library.script, library.forum);
  dialog.Open();
  const int fields[] = {ForumEditDialog::kUnreadAdjust, ForumEditDialog::kUnreadTitles, ForumEditDialog::kTitleScan,
                        ForumEditDialog::kDownloads};
  size_t next = 0;
  for (auto _ : state) {
    dialog.FocusOn(fields[next++ % 4]);
    benchmark::DoNotOptimize(dialog.List(ForumEditDialog::kList).Count());
  }
}
BENCHMARK(BM_FocusReHighlight)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tesselin

BENCHMARK_MAIN();

// The library download window shown offscreen on a title file of 100,000 lines: opening it
// (the file read and the list filled, in the model and in Qt), selecting every line, a search
// that adds to the selection, and closing after one mark (the file written back).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>
#include <memory>
#include <numeric>
#include <string>

#include "../big_library.h"
#include "../silent_ui.h"
#include "forum/library_data_dialog.h"
#include "forum/library_download_dialog.h"
#include "platform/codec.h"
#include "qt/dialog_window.h"

namespace tesselin {
namespace {

namespace fs = std::filesystem;
constexpr int kLines = 100'000;

using bench::BigLibrary;
using bench::PlayingUi;

LibraryDownloadDialog& Loaded(LibraryDownloadDialog& dialog) {
  dialog.Load();
  return dialog;
}

// An open window on the big file.
struct OpenWindow {
  PlayingUi ui;
  ui::Services services{ui, {}};
  LibraryDownloadDialog dialog;
  qt::DialogWindow window;
  explicit OpenWindow(BigLibrary& library)
      : dialog(services, library.script, library.forum, 1), window(Loaded(dialog), nullptr) {
    window.Start();
    window.show();
    QApplication::processEvents();
  }
};

void BM_OpenWindow(benchmark::State& state) {
  BigLibrary library(kLines);
  for (auto _ : state) {
    OpenWindow open(library);
    benchmark::DoNotOptimize(open.dialog.List(LibraryDownloadDialog::kList).Count());
    state.PauseTiming();
    open.window.close();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

template <typename Fn>
void OnOpenWindow(benchmark::State& state, Fn measure) {
  BigLibrary library(kLines);
  for (auto _ : state) {
    state.PauseTiming();
    auto open = std::make_unique<OpenWindow>(library);
    state.ResumeTiming();
    measure(*open);
    QApplication::processEvents();
    state.PauseTiming();
    open.reset();
    state.ResumeTiming();
  }
}

void BM_SelectAll(benchmark::State& state) {
  std::vector<int> all(kLines);
  std::iota(all.begin(), all.end(), 0);
  OnOpenWindow(state, [&](OpenWindow& w) { w.dialog.SelectItems(LibraryDownloadDialog::kList, all); });
}
BENCHMARK(BM_SelectAll)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Search(benchmark::State& state) {
  const std::string text = platform::Sjis("月面");
  OnOpenWindow(state, [&](OpenWindow& w) {
    w.ui.play = [&](ui::Dialog& search) {
      search.Type(LibraryDataDialog::kText, text);
      search.PressReturn();
    };
    w.dialog.Click(LibraryDownloadDialog::kSearch);
  });
}
BENCHMARK(BM_Search)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WriteBackOneMark(benchmark::State& state) {
  OnOpenWindow(state, [](OpenWindow& w) {
    w.dialog.SelectItems(LibraryDownloadDialog::kList, {kLines / 2});
    w.dialog.Click(LibraryDownloadDialog::kMarkAdd);
    w.dialog.Click(LibraryDownloadDialog::kClose);
  });
}
BENCHMARK(BM_WriteBackOneMark)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace tesselin

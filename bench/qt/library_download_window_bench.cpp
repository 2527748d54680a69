// The library download window shown offscreen on a title file of 100,000 lines: opening it
// (the file read and the list filled, in the model and in Qt), selecting every line, a search
// that adds to the selection, and closing after one mark (the file written back).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <string>

#include "areas/library_data_dialog.h"
#include "areas/library_download_dialog.h"
#include "platform/codec.h"
#include "platform/dos_fs.h"
#include "qt/dialog_window.h"

namespace tesselin {
namespace {

namespace fs = std::filesystem;
constexpr int kLines = 100'000;

// Child windows are played by one handler; no question is asked.
class PlayingUi : public ui::Ui {
 public:
  std::function<void(ui::Dialog&)> play;
  ui::Answer MessageBox(const std::string&, const std::string&, ui::Buttons, ui::Icon) override { return ui::Answer::Ok; }
  ui::Result RunModal(ui::Dialog& dialog) override {
    dialog.Open();
    if (play) play(dialog);
    return dialog.GetResult();
  }
  bool ChooseFont(platform::LogicalFont&) override { return false; }
  bool ShowHelp(ui::HelpCommand, unsigned long) override { return false; }
};

// Drive C on a temporary folder with the title file \SCAN\FBIG.L01.
struct BigLibrary {
  fs::path root = fs::temp_directory_path() / ("tesselin-qt-bench-" + std::to_string(getpid()));
  PatrolScript script;
  ForumEntry forum;
  BigLibrary() {
    fs::create_directories(root / "SCAN");
    platform::DriveMap drives;
    drives.Set('C', root);
    platform::Dos().SetDriveMap(drives);
    script.scanDir = "C:\\SCAN\\";
    forum.name = "FBIG";
    std::ofstream out(root / "SCAN" / "FBIG.L01", std::ios::binary);
    const std::string title = platform::Sjis("星図の資料と観測の記録");
    for (int i = 1; i <= kLines; ++i) {
      char line[160];
      std::snprintf(line, sizeof line, "%4d  F%07d 96/02/20%8d ", i, i, 1000 + i % 50000);
      out << line << title << (i % 97 == 0 ? platform::Sjis(" 月面") : "") << "\r\n";
    }
  }
  ~BigLibrary() { fs::remove_all(root); }
};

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
  BigLibrary library;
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
  BigLibrary library;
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

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

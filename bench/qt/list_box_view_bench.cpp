// A long list box in an offscreen Qt window: opening the window over a list filled in one
// step, as the main window fills its entry list, and the type-ahead search of a letter no
// item begins with, which reads every item's text.
#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QApplication>
#include <string>
#include <vector>

#include "../silent_ui.h"
#include "platform/codec.h"
#include "qt/dialog_window.h"
#include "ui/dialog.h"

namespace tesselin {
namespace {

using bench::SilentUi;

constexpr int kList = 1000;

const ui::Layout& ListLayout() {
  static const ui::Layout layout{900, "LIST", 200, 200, {{ui::Kind::ListBox, kList, "", {4, 4, 190, 190}}}};
  return layout;
}

// Lines like the main window's: two marks, a blank and a name.
std::vector<std::string> Lines(int count) {
  const std::string marks = platform::Sjis("未○ ");
  std::vector<std::string> lines;
  lines.reserve(count);
  for (int i = 0; i < count; ++i) lines.push_back(marks + "Forum " + std::to_string(i));
  return lines;
}

struct ListWindow {
  SilentUi silent;
  ui::Services services{silent, {}};
  ui::Dialog dialog{services, ListLayout()};
  qt::DialogWindow window{dialog, nullptr};

  explicit ListWindow(std::vector<std::string> lines) {
    dialog.List(kList).SetItems(std::move(lines));
    dialog.List(kList).SetCurrent(0);
    window.Start();
    window.show();
    QApplication::processEvents();
  }
};

void BM_OpenWindowOverList(benchmark::State& state) {
  const std::vector<std::string> lines = Lines(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::string> copy = lines;
    state.ResumeTiming();
    ListWindow w(std::move(copy));
    state.PauseTiming();
    w.window.close();
    QApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenWindowOverList)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_TypeAheadMiss(benchmark::State& state) {
  ListWindow w(Lines(static_cast<int>(state.range(0))));
  auto* view = qobject_cast<QAbstractItemView*>(w.window.WidgetOf(kList));
  for (auto _ : state) {
    view->keyboardSearch("X");
    benchmark::DoNotOptimize(view->currentIndex().row());
  }
}
BENCHMARK(BM_TypeAheadMiss)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tesselin

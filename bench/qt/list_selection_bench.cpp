// Selections in a long extended-selection list box, model and offscreen Qt window together:
// selecting every item, a search that adds scattered items to the selection, and the forum
// editor's re-highlight of the items of one kind when a list gains the focus.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <string>
#include <vector>

#include "../silent_ui.h"
#include "qt/dialog_window.h"
#include "ui/dialog.h"

namespace tesselin {
namespace {

using bench::SilentUi;

constexpr int kList = 1000;

const ui::Layout& ListLayout() {
  static const ui::Layout layout{
      900, "LIST", 200, 200, {{ui::Kind::ListBox, kList, "", {4, 4, 190, 190}, ui::kExtendedSel}}};
  return layout;
}

// A shown window over a list of count items.
struct ListWindow {
  SilentUi silent;
  ui::Services services{silent, {}};
  ui::Dialog dialog{services, ListLayout()};
  qt::DialogWindow window{dialog, nullptr};

  explicit ListWindow(int count) {
    ui::ListBox& list = dialog.List(kList);
    for (int i = 0; i < count; ++i) list.Add("TITLE" + std::to_string(i));
    window.Start();
    window.show();
    QApplication::processEvents();
  }
  ui::ListBox& List() { return dialog.List(kList); }
};

// Makes exactly these items the selection, the way a window does it.
void Apply(ui::ListBox& list, const std::vector<int>& indices) { list.SetSelection(indices); }

std::vector<int> Every(int count, int step, int from = 0) {
  std::vector<int> indices;
  for (int i = from; i < count; i += step) indices.push_back(i);
  return indices;
}

void BM_SelectAll(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  ListWindow w(count);
  const std::vector<int> all = Every(count, 1);
  for (auto _ : state) {
    Apply(w.List(), all);
    QApplication::processEvents();
    state.PauseTiming();
    w.List().SetCurrent(-1);
    QApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SelectAll)->Arg(250)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A search marks 10,000 scattered items more; the items selected before stay selected.
void BM_SearchAddsScatteredItems(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const int added = static_cast<int>(state.range(1));
  ListWindow w(count);
  const std::vector<int> before = Every(count, 97, 3);
  std::vector<int> after = before;
  for (int i : Every(count, count / added)) after.push_back(i);
  for (auto _ : state) {
    state.PauseTiming();
    Apply(w.List(), before);
    QApplication::processEvents();
    state.ResumeTiming();
    Apply(w.List(), after);
    QApplication::processEvents();
  }
}
BENCHMARK(BM_SearchAddsScatteredItems)->Args({100000, 10000})->Unit(benchmark::kMillisecond);

// The forum editor highlights, on every focus change, the items of the kind the focused
// control stands for: every third item one time, the others the next.
void BM_FocusRehighlight(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  ListWindow w(count);
  const std::vector<int> kinds[] = {Every(count, 3), Every(count, 3, 1)};
  int turn = 0;
  for (auto _ : state) {
    Apply(w.List(), kinds[turn ^= 1]);
    QApplication::processEvents();
  }
}
BENCHMARK(BM_FocusRehighlight)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tesselin

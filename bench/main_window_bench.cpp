// The main window's list on a large script: filling it, and moving an entry from the top to
// the bottom one step at a time (each step relinks the entries and replaces one line).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/entry_list.h"
#include "app/main_dialog.h"
#include "script/patrol_script.h"
#include "silent_ui.h"
#include "ui/dialog.h"

namespace tesselin {
namespace {

using bench::SilentUi;

void AddEntries(PatrolScript& script, int count) {
  for (int i = 0; i < count; ++i) {
    auto entry = std::make_unique<ForumEntry>();
    entry->name = "F" + std::to_string(i);
    entry->label = "Forum number " + std::to_string(i);
    script.AppendEntry(std::move(entry));
  }
}

void BM_FillList(benchmark::State& state) {
  SilentUi ui;
  ui::Services services{ui, {}};
  PatrolScript script;
  AddEntries(script, static_cast<int>(state.range(0)));
  MainDialog dialog(services, script, MainWindows{}, Environment{});
  for (auto _ : state) {
    FillList(dialog.EntryList(), script);
    benchmark::DoNotOptimize(dialog.EntryList().Count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FillList)->Arg(1000)->Arg(10000);

void BM_MoveDownThroughTheList(benchmark::State& state) {
  SilentUi ui;
  ui::Services services{ui, {}};
  PatrolScript script;
  const int count = static_cast<int>(state.range(0));
  AddEntries(script, count);
  MainDialog dialog(services, script, MainWindows{}, Environment{});
  FillList(dialog.EntryList(), script);
  for (auto _ : state) {
    dialog.EntryList().SetCurrent(0);
    for (int i = 0; i + 1 < count; ++i) dialog.MoveDown();
  }
  state.SetItemsProcessed(state.iterations() * (count - 1));
}
BENCHMARK(BM_MoveDownThroughTheList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tesselin

BENCHMARK_MAIN();

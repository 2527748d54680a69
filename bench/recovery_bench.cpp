// The recovery file on a script of 100,000 forum entries: how long a confirmed window takes
// to return with and without it (both in the same loop), the delay from a confirmed window
// to a whole recovery file, and what one write of it costs (time, size, memory of the copy).
#include <stdlib.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "app/main_dialog.h"
#include "app/recovery_file.h"
#include "app/recovery_writer.h"
#include "bench_support.h"
#include "platform/dos_fs.h"
#include "platform/drive_map.h"
#include "script/patrol_script.h"
#include "silent_ui.h"

namespace fs = std::filesystem;
using namespace tesselin;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kEntries = 100000;

// Drive C on a temporary folder, the state folder beside it, and a model of forum entries
// as the reader makes them.
struct BenchWorld {
  fs::path root;
  PatrolScript script;
  BenchWorld() {
    std::string pattern = (fs::temp_directory_path() / "tesselin-bench-XXXXXX").string();
    root = ::mkdtemp(pattern.data());
    for (const char* dir : {"V", "V/FORUM", "V/ML", "V/SCAN", "V/PH", "state"}) fs::create_directories(root / dir);
    ::setenv("XDG_STATE_HOME", (root / "state").c_str(), 1);
    platform::DriveMap drives;
    drives.Set('C', root);
    platform::Dos().SetDriveMap(drives);
    script.id = "BENCH";
    script.scriptDir = script.mesLibDir = "C:\\V\\";
    script.forumDir = "C:\\V\\FORUM\\";
    script.scanDir = "C:\\V\\SCAN\\";
    script.patioHpDir = "C:\\V\\PH\\";
    script.mailDir = "C:\\V\\";
    for (int i = 0; i < kEntries; ++i) {
      auto entry = std::make_unique<ForumEntry>();
      entry->name = "F" + std::to_string(i);
      entry->label = "Forum number " + std::to_string(i);
      entry->patrolMode = kPatrolDaily;
      entry->mesOn = entry->libOn = 1;
      entry->mesLine = "P@:960301/7:MES";
      entry->libLine = "P@:960301/7:LIB";
      entry->rcItems = "5 P@:960301:6";
      entry->annOn = 1;
      entry->annItems = "3";
      script.AppendEntry(std::move(entry));
    }
  }
  ~BenchWorld() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  fs::path ScriptHost() { return *platform::Dos().Resolve(script.ScriptPath()); }
};

BenchWorld& World() {
  static BenchWorld world;
  return world;
}

MainWindows ForumEditor() {
  MainWindows windows;
  windows.editForum = [](ui::Services&, ForumEntry& entry, PatrolScript&) {
    entry.rcItems += " 7";
    return ui::Result::Ok;
  };
  return windows;
}

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// One confirmed forum window on the window without a recovery file and on the one with it,
// in turn: the medians of both, and their ratio.
void BM_ConfirmedWindowReturns(benchmark::State& state) {
  BenchWorld& world = World();
  bench::SilentUi ui;
  ui::Services services{ui, {}};
  Environment plain, keeping;
  keeping.keepRecovery = true;
  MainDialog without(services, world.script, ForumEditor(), plain);
  MainDialog with(services, world.script, ForumEditor(), keeping);
  without.Open();
  with.Open();
  with.KeepRecovery();
  std::vector<double> times[2];
  std::mt19937 random(7);
  for (auto _ : state) {
    const int pick = static_cast<int>(random() % kEntries);
    for (int side = 0; side < 2; ++side) {
      MainDialog& dialog = side ? with : without;
      dialog.EntryList().SetCurrent(pick);
      auto start = Clock::now();
      dialog.EditContent();
      times[side].push_back(Micros(Clock::now() - start));
    }
  }
  with.Recovery()->Discard();
  state.counters["without_us"] = bench::Median(times[0]);
  state.counters["with_us"] = bench::Median(times[1]);
  state.counters["ratio"] = bench::Median(times[1]) / bench::Median(times[0]);
}
BENCHMARK(BM_ConfirmedWindowReturns)->Iterations(2000);

// Confirmed windows at random moments, 0 to 1.5 s apart: from each to the whole file.
void BM_DelayToAWholeFile(benchmark::State& state) {
  BenchWorld& world = World();
  bench::SilentUi ui;
  ui::Services services{ui, {}};
  Environment keeping;
  keeping.keepRecovery = true;
  MainDialog dialog(services, world.script, ForumEditor(), keeping);
  dialog.Open();
  dialog.KeepRecovery();
  std::mt19937 random(11);
  for (auto _ : state) {
    dialog.EntryList().SetCurrent(static_cast<int>(random() % kEntries));
    dialog.EditContent();
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % 1500));
  }
  dialog.Recovery()->WaitWritten();
  std::vector<double> delays;
  for (auto delay : dialog.Recovery()->Delays())
    delays.push_back(std::chrono::duration<double, std::milli>(delay).count());
  dialog.Recovery()->Discard();
  state.counters["writes"] = static_cast<double>(delays.size());
  state.counters["median_ms"] = bench::Median(delays);
  state.counters["worst_ms"] = *std::max_element(delays.begin(), delays.end());
}
BENCHMARK(BM_DelayToAWholeFile)->Iterations(24)->Unit(benchmark::kMillisecond);

// One write of the recovery file from the model: what a save would write, then the file.
void BM_OneWrite(benchmark::State& state) {
  BenchWorld& world = World();
  const fs::path file = RecoveryFileFor(world.ScriptHost());
  size_t bytes = 0;
  for (auto _ : state) {
    std::optional<std::string> content = ContentOf(world.script);
    bytes = content->size();
    WriteRecovery(file, world.ScriptHost(), 0, *content);
  }
  RemoveRecovery(file);
  state.counters["file_MB"] = static_cast<double>(bytes) / (1 << 20);
}
BENCHMARK(BM_OneWrite)->Unit(benchmark::kMillisecond)->Iterations(10);

// The memory the writer's copy of the model takes, and the time to make it (at the start).
void BM_CopyOfTheModel(benchmark::State& state) {
  BenchWorld& world = World();
  const fs::path file = RecoveryFileFor(world.ScriptHost());
  for (auto _ : state) {
    RecoveryWriter writer(world.script, file, world.ScriptHost());
    benchmark::DoNotOptimize(&writer);
  }
  state.counters["copy_MB"] = bench::PeakRssMbInChild(
      [&] { RecoveryWriter writer(world.script, file, world.ScriptHost()); });
}
BENCHMARK(BM_CopyOfTheModel)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

// Reading and rewriting a large table file, and reading a settings key.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "platform/dos_fs.h"
#include "settings/settings.h"
#include "table/table_settings.h"

namespace {
namespace fs = std::filesystem;
using namespace tesselin;

// Points the process-wide drive map and settings path at a new temporary folder, so a benchmark
// declares it before touching any table or setting. The destructor deletes the folder but resets
// neither, so each benchmark needs its own Scratch.
struct Scratch {
  fs::path root;
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "tesselin-bench-XXXXXX").string();
    root = ::mkdtemp(pattern.data());
    fs::create_directories(root / "V");
    platform::DriveMap drives;
    drives.Set('C', root);
    platform::Dos().SetDriveMap(drives);
    SetSettingsPath(root / "TESSELIN.INI");
  }
  ~Scratch() { fs::remove_all(root); }
};

// Writes five folder lines, then the given number of filler lines, where each i divisible by 3
// gives a comment: 100 makes 34 comment lines and 66 H$ lines, 105 lines in all.
void WriteTableFile(const fs::path& path, int lines) {
  std::ofstream out(path, std::ios::binary);
  out << " A$ = C:\\V\\\r\n B$ = C:\\V\\SCAN\\No.2\r\n C$ = C:\\V\\\r\n D$ = C:\\V\\F\\\r\n E$ = C:\\V\\P\\\r\n";
  for (int i = 0; i < lines; ++i) out << (i % 3 ? "H$ = value " : "*Q comment ") << i << "\r\n";
}

void BM_ReadTable(benchmark::State& state) {
  Scratch scratch;
  WriteTableFile(scratch.root / "V" / "ME.TBL", static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // A new object for each pass, so nothing read earlier carries over; CheckTable runs only when
    // ReadTable succeeds.
    TableSettings table;
    table.tablePath = "C:\\V\\ME.TBL";
    benchmark::DoNotOptimize(table.ReadTable() && table.CheckTable());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadTable)->Arg(100)->Arg(10000);

void BM_WriteTable(benchmark::State& state) {
  Scratch scratch;
  WriteTableFile(scratch.root / "V" / "ME.TBL", static_cast<int>(state.range(0)));
  TableSettings table;
  table.tablePath = "C:\\V\\ME.TBL";
  // Loaded once outside the loop, so that only the writing is timed.
  table.ReadTable();
  table.CheckTable();
  for (auto _ : state) benchmark::DoNotOptimize(table.WriteTable());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteTable)->Arg(100)->Arg(10000);

void BM_GetSetting(benchmark::State& state) {
  Scratch scratch;
  // Stored first, so that the timed read has a key to find.
  WriteSettingInt(settings::kEdit, settings::kLen, 72);
  WriteSettingString(settings::kFile, settings::kTable, "C:\\V\\ME.TBL");
  for (auto _ : state) benchmark::DoNotOptimize(GetSettingInt(settings::kEdit, settings::kLen, 0));
}
BENCHMARK(BM_GetSetting);

}  // namespace

BENCHMARK_MAIN();

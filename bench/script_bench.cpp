// Load of generated scripts with 1,000, 10,000 and 100,000 forum entries, Save of the first
// two, with a forum folder of 20,000 files; the copy of the same script file with cp + sync,
// run in turn with it, is the floor of Save.
#include <stdlib.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "bench_support.h"
#include "platform/clock.h"
#include "platform/dos_fs.h"
#include "platform/drive_map.h"
#include "script/patrol_script.h"

namespace fs = std::filesystem;
using namespace tesselin;

namespace {

constexpr int kForumFolderFiles = 20000;

void Touch(const fs::path& path, const std::string& bytes = "x\r\n") { std::ofstream(path, std::ios::binary) << bytes; }

std::string ForumName(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "FOR%05d", i);
  return name;
}

// A drive C with Velkarin's folders and a script of the given number of forum entries.
struct BenchWorld {
  fs::path root;
  explicit BenchWorld(int entries) {
    std::string pattern = (fs::temp_directory_path() / "tesselin-bench-XXXXXX").string();
    root = ::mkdtemp(pattern.data());
    for (const char* dir : {"V", "V/FORUM", "V/ML", "V/SCAN", "V/PH", "V/MAIL"}) fs::create_directories(root / dir);
    // Forum folder: a post file for every third entry, the rest other files, 20,000 in all.
    int files = 0;
    for (int i = 0; i < entries && files < kForumFolderFiles; i += 3, ++files)
      Touch(root / "V/FORUM" / (ForumName(i) + ".M1"));
    for (int i = 0; files < kForumFolderFiles; ++i, ++files)
      Touch(root / "V/FORUM" / ("OTHER" + std::to_string(i) + ".TXT"));
    std::string script = "CRT:OFF\r\nSCADATE:999\r\n*-------\r\nMODE:MENU:ON PAGE:OFF READ:N\r\n@:BILL\r\n";
    for (int i = 0; i < entries; ++i) {
      std::string name = ForumName(i);
      script += "*-------\r\nFORUM:" + name + "\r\n*/Forum " + name + "\r\n";
      bool lists = i % 10 != 0;  // every tenth forum has its list lines refreshed by Save
      if (lists) script += "\tP@:960301/7:MES\r\n";
      script += "\tANN\r\n\tANN:3\r\n\tRC:5\r\n\tP@:960301:RC:6\r\n\tRTN:1-3\r\n\tMDN:2:BPL\r\n\tRD:9\r\n";
      if (lists) script += "\tP@:960301/7:LIB\r\n";
      script += "\t^@:SCA:1:960215\r\n\tDOW:3:FILE.LZH\r\n\t@:WRI\r\n";
      if (!lists) Touch(root / "V/ML" / (name + ".MES"));
    }
    script += "*END----\r\nMCHK\r\n";
    Touch(root / "V/BENCH.DAT", script);
    platform::DriveMap drives;
    drives.Set('C', root);
    platform::Dos().SetDriveMap(drives);
    platform::SetNowForTest(platform::LocalNoon(1996, 3, 1));
  }
  ~BenchWorld() { fs::remove_all(root); }
  static void Configure(PatrolScript& script) {
    script.id = "BENCH";
    script.scriptDir = "C:\\V\\";
    script.scanDir = "C:\\V\\SCAN\\";
    script.mailDir = "C:\\V\\MAIL\\";
    script.forumDir = "C:\\V\\FORUM\\";
    script.patioHpDir = "C:\\V\\PH\\";
    script.mesLibDir = "C:\\V\\ML\\";
  }
};

BenchWorld& WorldFor(int entries) {
  static std::map<int, std::unique_ptr<BenchWorld>> worlds;
  auto& world = worlds[entries];
  if (!world) world = std::make_unique<BenchWorld>(entries);
  platform::DriveMap drives;
  drives.Set('C', world->root);
  platform::Dos().SetDriveMap(drives);
  return *world;
}

void BM_Load(benchmark::State& state) {
  BenchWorld& world = WorldFor(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    PatrolScript script;
    BenchWorld::Configure(script);
    if (!script.Load()) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(script.EntryCount());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(world.root / "V/BENCH.DAT")));
}

// Against its floor: a copy of the same script file with cp, made durable with sync.
void BM_Save(benchmark::State& state) {
  BenchWorld& world = WorldFor(static_cast<int>(state.range(0)));
  PatrolScript script;
  BenchWorld::Configure(script);
  if (!script.Load()) state.SkipWithError("load failed");
  const std::string from = (world.root / "V/BENCH.DAT").string(), to = (world.root / "COPY.DAT").string();
  const bench::Floor cpSync{"cp + sync", [&] {
                              bench::RunProgram({"cp", from, to});
                              bench::RunProgram({"sync", to});
                            }};
  long listings = 0;
  bench::MeasureAgainstFloor(state, cpSync, [&] {
    long before = platform::Dos().ListingCount();
    if (!script.Save()) state.SkipWithError("save failed");
    listings = platform::Dos().ListingCount() - before;
  });
  state.counters["folders_listed"] = static_cast<double>(listings);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(world.root / "V/BENCH.DAT")));
}

}  // namespace

BENCHMARK(BM_Load)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Save)->Arg(1000)->Arg(10000)->Iterations(9)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_MAIN();

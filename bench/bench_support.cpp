/*
 * Times benchmark bodies by the steady clock and reduces the samples to medians, ratios and peak
 * memory, stored as counters on the benchmark state. The timed loop comes first; the memory figure
 * is then taken from one extra run in a forked child, which reports back over a pipe, so it never
 * enters the times. Programs used as floors are spawned as separate processes and waited for.
 */
#include "bench_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>

extern char** environ;

namespace tesselin::bench {

int RunProgram(std::vector<std::string> args, const char* outputFile) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The file is opened without being created or emptied, so it must already exist, as /dev/null
  // does.
  if (outputFile) posix_spawn_file_actions_addopen(&actions, 1, outputFile, O_WRONLY, 0);
  pid_t pid;
  // Stays -1 when the program cannot be spawned.
  int status = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  return status;
}

// Takes a copy because it sorts. For 4, 1, 3, 2 the sorted middle pair is 2 and 3, giving 2.5; no
// values give 0.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

namespace {
// The high-water mark of this process's resident memory in kB (VmHWM), or -1.
long HighWaterKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}
}  // namespace

double PeakRssMbInChild(const std::function<void()>& body) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return -1;
  // Output still buffered here would be copied into the child and could be written twice.
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    // The child starts with the parent's resident pages; "5" resets the high-water mark to
    // what is resident now, so only what body adds on top counts.
    if (std::FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
      std::fputs("5", clear);
      std::fclose(clear);
    }
    body();
    long kb = HighWaterKb();
    ssize_t ignored = ::write(pipeFds[1], &kb, sizeof kb);
    (void)ignored;
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  long kb = -1;
  // The read waits for the child's number. With the parent's write end closed, a child that dies
  // early gives end of file, and so -1, instead of a wait without end.
  if (pid < 0 || ::read(pipeFds[0], &kb, sizeof kb) != sizeof kb) kb = -1;
  ::close(pipeFds[0]);
  // Reaps the child, which would otherwise stay a zombie.
  if (pid > 0) ::waitpid(pid, nullptr, 0);
  return kb < 0 ? -1 : static_cast<double>(kb) / 1024.0;
}

void MeasureMedian(benchmark::State& state, std::map<std::string, double>& medians, const std::string& name,
                   const std::function<void()>& body) {
  std::vector<double> times;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    body();
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(elapsed);
    times.push_back(elapsed);
  }
  medians[name] = Median(times);
  state.counters["median_ms"] = medians[name] * 1e3;
  state.counters["peak_rss_MB"] = PeakRssMbInChild(body);
}

namespace {
double Seconds(const std::function<void()>& prepare, const std::function<void()>& body) {
  if (prepare) prepare();
  auto start = std::chrono::steady_clock::now();
  body();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

void MeasureAgainstFloor(benchmark::State& state, const Floor& floor, const std::function<void()>& program,
                         const std::function<void()>& prepare, bool inChild) {
  std::vector<double> floors, programs, ratios;
  for (auto _ : state) {
    floors.push_back(Seconds(prepare, floor.run));
    programs.push_back(Seconds(prepare, program));
    state.SetIterationTime(programs.back());
    // A floor too short to measure gives 0 instead of a division by zero.
    ratios.push_back(floors.back() > 0 ? programs.back() / floors.back() : 0);
  }
  const double floorMedian = Median(floors), programMedian = Median(programs);
  state.counters["floor_ms"] = floorMedian * 1e3;
  state.counters["program_ms"] = programMedian * 1e3;
  // Floors of 1, 2, 4 ms against programs of 2, 6, 4 ms have medians 2 and 4, so the ratio is 2,
  // while the single rounds range from 1 to 3.
  state.counters["ratio"] = floorMedian > 0 ? programMedian / floorMedian : 0;
  state.counters["ratio_min"] = ratios.empty() ? 0 : *std::min_element(ratios.begin(), ratios.end());
  state.counters["ratio_max"] = ratios.empty() ? 0 : *std::max_element(ratios.begin(), ratios.end());
  state.SetLabel("floor: " + floor.name);
  if (!inChild) return;
  // Here prepare runs inside the child, so its memory counts in the peak although its time was
  // left out above.
  state.counters["peak_MB"] = PeakRssMbInChild([&] {
    if (prepare) prepare();
    program();
  });
  state.counters["floor_peak_MB"] = PeakRssMbInChild([&] {
    if (prepare) prepare();
    floor.run();
  });
}

}  // namespace tesselin::bench

#pragma once
// What the benchmarks share: running a program (the floors cp, sync, cat), medians of the
// times of every iteration, the peak memory of one run in a child process of its own, and a
// measurement against a floor that runs in turn with what it is compared with.
#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tesselin::bench {

// Runs the program (looked up in PATH) and waits for it; stdout goes to outputFile when given.
// Returns the wait status.
int RunProgram(std::vector<std::string> args, const char* outputFile = nullptr);

double Median(std::vector<double> values);

// The peak resident memory, in MB, of one call of body in a forked child, counted from the
// fork: what the parent did before (making a test file, earlier benchmarks) does not count.
double PeakRssMbInChild(const std::function<void()>& body);

// Times every iteration of body as the benchmark's manual time and sets the counters
// "median_ms" (the median iteration) and "peak_rss_MB" (one more call in a child, see
// PeakRssMbInChild). The median in seconds is also kept in medians[name].
void MeasureMedian(benchmark::State& state, std::map<std::string, double>& medians, const std::string& name,
                   const std::function<void()>& body);

// One round per iteration of the benchmark: floor, then program, each timed (prepare, when
// given, runs untimed before each of them). The program's time is the iteration's manual
// time. Counters: "floor_ms" and "program_ms", the medians of the rounds; "ratio", the ratio
// of the medians; "ratio_min" and "ratio_max", the lowest and highest ratio of one round;
// "peak_MB" and "floor_peak_MB", the peak memory of one more call of each in a child of its
// own (left out with inChild false: a process with threads, such as a Qt application, cannot
// go on safely in a forked child). The label names the floor. Register with UseManualTime().
struct Floor {
  std::string name;
  std::function<void()> run;
};
void MeasureAgainstFloor(benchmark::State& state, const Floor& floor, const std::function<void()>& program,
                         const std::function<void()>& prepare = {}, bool inChild = true);

}  // namespace tesselin::bench

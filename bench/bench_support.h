#pragma once
// What the benchmarks share: running a program (the floors cp, sync, cat), medians of the
// times of every iteration, and the peak memory of one run in a child process of its own.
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

}  // namespace tesselin::bench

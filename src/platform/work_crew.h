#pragma once
// A few threads for work that splits into independent jobs: reading the parts of a large
// script, making the lines of many entries. The caller hands jobs in and waits for the one
// whose result it needs next; a job writes only what it was given. While a crew lives, the
// heap grows in large steps: threads that each grow a heap of their own page by page wait on
// each other in the kernel.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tesselin::platform {

class WorkCrew {
 public:
  // The threads worth starting on this machine for such work (0 on a machine of one core).
  static size_t UsefulThreads();

  explicit WorkCrew(size_t threads);
  ~WorkCrew();  // waits for the jobs handed in
  WorkCrew(const WorkCrew&) = delete;
  WorkCrew& operator=(const WorkCrew&) = delete;

  // Queues the job; its number (0, 1, ...) is what WaitFor takes.
  size_t Hand(std::function<void()> job);
  // Waits until the job has run.
  void WaitFor(size_t number);
  // Waits until fewer than count jobs are queued or running.
  void WaitUntilBelow(size_t count);
  void WaitForAll();

 private:
  void Run();
  std::mutex mutex_;
  std::condition_variable work_;  // a job was queued, or the crew stops
  std::condition_variable done_;  // a job ended
  std::deque<std::pair<size_t, std::function<void()>>> queue_;
  std::vector<bool> finished_;
  size_t unfinished_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace tesselin::platform

#include "platform/work_crew.h"

#include <malloc.h>

#include <algorithm>

namespace tesselin::platform {
namespace {

constexpr int kLargeHeapStep = 64 << 20;   // only address space: the pages are taken as they are used
constexpr int kUsualHeapStep = 128 << 10;  // the allocator's own default
std::mutex crewsMutex;
int crews = 0;

void CrewStarts() {
  std::lock_guard lock(crewsMutex);
  if (crews++ == 0) ::mallopt(M_TOP_PAD, kLargeHeapStep);
}

// The usual step again, so that memory freed later goes back to the system as before.
void CrewEnds() {
  std::lock_guard lock(crewsMutex);
  if (--crews == 0) ::mallopt(M_TOP_PAD, kUsualHeapStep);
}

}  // namespace

size_t WorkCrew::UsefulThreads() {
  // More threads than this gain little: the caller's own share (reading the file, writing it)
  // is then what the work waits for.
  constexpr size_t kMost = 12;
  static const size_t cores = std::thread::hardware_concurrency();  // the system is asked once
  return cores < 2 ? 0 : std::min(kMost, cores);
}

WorkCrew::WorkCrew(size_t threads) {
  CrewStarts();
  threads_.reserve(threads);
  for (size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { Run(); });
}

WorkCrew::~WorkCrew() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  CrewEnds();
}

size_t WorkCrew::Hand(std::function<void()> job) {
  size_t number;
  {
    std::lock_guard lock(mutex_);
    number = finished_.size();
    finished_.push_back(false);
    ++unfinished_;
    queue_.emplace_back(number, std::move(job));
  }
  work_.notify_one();
  return number;
}

void WorkCrew::WaitFor(size_t number) {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return number >= finished_.size() || finished_[number]; });
}

void WorkCrew::WaitUntilBelow(size_t count) {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return unfinished_ < count; });
}

void WorkCrew::WaitForAll() { WaitUntilBelow(1); }

void WorkCrew::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // Queued jobs run before the crew stops: the destructor waits for every one.
    work_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;
    auto [number, job] = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    job();
    lock.lock();
    finished_[number] = true;
    --unfinished_;
    done_.notify_all();
  }
}

}  // namespace tesselin::platform

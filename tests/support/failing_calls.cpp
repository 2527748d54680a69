/*
 * Repeats an operation with one file call failing at a time, so that its points of failure are
 * tried in turn. ForEachFailure raises n until a run succeeds, while ForEachFailingCall counts the
 * calls in a probe first. Each run gets a fresh Failure and must arm it itself; EndRun then clears
 * the faults and stops the loop if it was not armed.
 */
#include "support/failing_calls.h"

#include <gtest/gtest.h>

namespace tesselin::testing {
namespace faults = platform::faults;
namespace {

const char* Name(faults::Op op) {
  switch (op) {
    case faults::Op::Write:
      return "write";
    case faults::Op::Rename:
      return "rename";
    case faults::Op::Delete:
      return "delete";
    case faults::Op::Read:
      return "read";
  }
  return "operation";
}

// Clears every fault after a run; false (and a test failure) when the run did not arm its
// failure: such a run fails nothing and would pass unseen.
bool EndRun(const Failure& failure) {
  faults::Clear();
  if (failure.Armed()) return true;
  ADD_FAILURE() << "the run did not arm its " << failure;
  return false;
}

}  // namespace

void Failure::Arm() {
  faults::FailNth(op, n);
  armed_ = true;
}

bool Failure::Hit() const { return armed_ && n > 0 && faults::Count(op) >= n; }

std::ostream& operator<<(std::ostream& out, const Failure& failure) {
  return out << "failing " << Name(failure.op) << " #" << failure.n;
}

void ForEachFailure(faults::Op op, const std::function<bool(Failure&)>& run,
                    const std::function<void(const Failure&)>& failed, long bound) {
  for (long n = 1; n <= bound; ++n) {
    // A fatal assertion leaves just the function it is in, so the loop has to look for it here.
    if (::testing::Test::HasFatalFailure()) return;
    Failure failure(op, n);
    SCOPED_TRACE(::testing::Message() << failure);
    const bool succeeded = run(failure);
    // If an operation makes 3 writes and needs them all, runs 1 to 3 fail and run 4 succeeds,
    // which ends the loop.
    if (!EndRun(failure) || succeeded) return;
    if (failed) failed(failure);
  }
  ADD_FAILURE() << "no run succeeded up to the " << Failure(op, bound);
}

void ForEachFailingCall(faults::Op op, const std::function<void(Failure&)>& probe,
                        const std::function<void(Failure&)>& run) {
  Failure none(op, 0);
  probe(none);
  // Read before EndRun clears the faults.
  const long calls = faults::Count(op);
  if (!EndRun(none)) return;
  if (calls == 0) ADD_FAILURE() << "the probe made no " << Name(op) << " to fail";
  for (long n = 1; n <= calls; ++n) {
    if (::testing::Test::HasFatalFailure()) return;
    Failure failure(op, n);
    SCOPED_TRACE(::testing::Message() << failure);
    run(failure);
    if (!EndRun(failure)) return;
  }
}

}  // namespace tesselin::testing

#pragma once
// Fails the calls of a file operation one at a time, as a full disk, a locked file or a
// failing disk would: a writer is tested by failing its 1st, 2nd, ... write, rename, delete
// or read in turn, checking each time that the old bytes are intact.
#include <functional>
#include <ostream>

#include "platform/faults.h"

namespace tesselin::testing {

// The one call of an operation that fails in a run. The run arms it where the operation
// begins, after its own set-up (a new World clears every fault).
class Failure {
 public:
  Failure(platform::faults::Op op, long n) : op(op), n(n) {}
  // From here on, the nth call of op fails.
  void Arm();
  // Whether the failing call was made since Arm (asked before the faults are cleared): false
  // once the operation needs fewer calls than n.
  bool Hit() const;
  bool Armed() const { return armed_; }

  const platform::faults::Op op;
  const long n;  // the failing call, from 1; 0 fails nothing and only starts the count

 private:
  bool armed_ = false;
};

// "failing write #3", for the messages of a failed assertion.
std::ostream& operator<<(std::ostream& out, const Failure& failure);

// Runs the operation with its 1st, 2nd, ... call of op failing until a run succeeds. run
// arms the failure, makes the operation and says whether it succeeded; then every fault is
// cleared and, after a run that did not succeed, failed checks what a failure must leave
// (the old bytes, no work file). The test fails when no run succeeds by call `bound`.
void ForEachFailure(platform::faults::Op op, const std::function<bool(Failure&)>& run,
                    const std::function<void(const Failure&)>& failed = {}, long bound = 1000);

// For an operation whose runs must know beforehand that they fail (they expect the message
// that tells so): probe makes the operation once with a Failure of n = 0, armed where the
// runs arm theirs, and each call of op it made from there is failed in turn: run(failure)
// for n = 1 ... that count, with the faults cleared after each. The test fails when the
// probe makes no call of op.
void ForEachFailingCall(platform::faults::Op op, const std::function<void(Failure&)>& probe,
                        const std::function<void(Failure&)>& run);

}  // namespace tesselin::testing

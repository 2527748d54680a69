/*
 * Arms, zeroes and reads the calling thread's counters, one for each operation, which Hit advances
 * and compares with failAt.
 */
#include "platform/faults.h"

namespace tesselin::platform::faults {
namespace {
detail::Counter& Of(Op op) { return detail::counters[static_cast<int>(op)]; }
}  // namespace

void FailNth(Op op, long n) { Of(op) = detail::Counter{0, n}; }

void Clear() {
  for (detail::Counter& c : detail::counters) c = detail::Counter{};
}

long Count(Op op) { return Of(op).calls; }

}  // namespace tesselin::platform::faults

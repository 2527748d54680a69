#include "platform/faults.h"

namespace tesselin::platform::faults {
namespace {
struct Counter {
  long calls = 0;
  long failAt = 0;
};
Counter counters[4];
Counter& Of(Op op) { return counters[static_cast<int>(op)]; }
}  // namespace

void FailNth(Op op, long n) { Of(op) = Counter{0, n}; }

void Clear() {
  for (Counter& c : counters) c = Counter{};
}

long Count(Op op) { return Of(op).calls; }

bool Hit(Op op) {
  Counter& c = Of(op);
  ++c.calls;
  return c.failAt != 0 && c.calls == c.failAt;
}

}  // namespace tesselin::platform::faults

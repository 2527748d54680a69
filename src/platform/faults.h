#pragma once
// Test hook: make the Nth write, rename, delete or read from now on of this thread fail, as a full disk, a
// locked file or a failing disk would. Off unless a test arms it. A read is one chunk (or one
// bulk read) of a ChunkReader, or one buffer of the message-file scan; the failed one ends
// the reading as a read error part way.

namespace tesselin::platform::faults {

enum class Op { Write, Rename, Delete, Read };

// Arms the operation: its nth call (1-based, counted from this call) fails. n = 0 disarms it.
void FailNth(Op op, long n);
// Disarms everything and zeroes the counters.
void Clear();
// Calls of the operation since the last Clear or FailNth.
long Count(Op op);

namespace detail {
struct Counter {
  long calls = 0;
  long failAt = 0;  // 0: not armed
};
// Each thread counts its own calls: work done beside the test's thread never takes its faults.
inline thread_local Counter counters[4];
}  // namespace detail

// Counts one call of the operation; true when this call is to fail. Inline: a reader asks
// once for every chunk.
inline bool Hit(Op op) {
  detail::Counter& c = detail::counters[static_cast<int>(op)];
  ++c.calls;
  return c.failAt != 0 && c.calls == c.failAt;
}

}  // namespace tesselin::platform::faults

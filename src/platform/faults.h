#pragma once
// Test hook: make the Nth write, rename or delete from now on fail, as a full disk or a
// locked file would. Off unless a test arms it.

namespace tesselin::platform::faults {

enum class Op { Write, Rename, Delete };

// Arms the operation: its nth call (1-based, counted from this call) fails. n = 0 disarms it.
void FailNth(Op op, long n);
// Disarms everything and zeroes the counters.
void Clear();
// Calls of the operation since the last Clear or FailNth.
long Count(Op op);
// Counts one call of the operation; true when this call is to fail.
bool Hit(Op op);

}  // namespace tesselin::platform::faults

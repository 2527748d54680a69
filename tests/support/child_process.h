#pragma once
// Runs test code in a forked child process: to drop privileges (the tests run as root in
// CI, where no permission is ever refused), to bound the time of something that could hang,
// or to kill a process part way through its work.
#include <functional>

namespace tesselin::testing {

inline constexpr int kChildTimedOut = -1;
inline constexpr int kChildKilled = -2;

// Runs fn in a child; its return value becomes the child's exit status, which this returns.
// With asNobody the child first becomes the user and group nobody. A child still running
// after timeoutSeconds is killed (kChildTimedOut); one ended by a signal gives kChildKilled.
int RunInChild(const std::function<int()>& fn, bool asNobody = false, int timeoutSeconds = 20);

// The user id of nobody (the child's after dropping privileges).
unsigned NobodyUid();

}  // namespace tesselin::testing

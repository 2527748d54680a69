/*
 * Runs a function in a forked copy of the test process, so its changes to memory and user stay
 * there, and polls for its exit status until a deadline.
 */
#include "support/child_process.h"

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace tesselin::testing {

unsigned NobodyUid() {
  const passwd* entry = ::getpwnam("nobody");
  return entry ? entry->pw_uid : 65534;
}

int RunInChild(const std::function<int()>& fn, bool asNobody, int timeoutSeconds) {
  // Text still buffered at the fork would be printed by both processes.
  std::fflush(nullptr);
  pid_t child = ::fork();
  if (child < 0) return kChildKilled;
  if (child == 0) {
    if (asNobody) {
      const passwd* entry = ::getpwnam("nobody");
      uid_t uid = entry ? entry->pw_uid : 65534;
      gid_t gid = entry ? entry->pw_gid : 65534;
      if (::setgroups(0, nullptr) != 0 && ::geteuid() == 0) ::_exit(120);
      // The group goes first: once the user is no longer root, it may not be changed.
      if (::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0) ::_exit(121);
    }
    int status = fn();
    std::fflush(nullptr);
    ::_exit(status);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  int status = 0;
  for (;;) {
    pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) break;
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return kChildTimedOut;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Just the low 8 bits of fn's value arrive, so 256 reads as 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : kChildKilled;
}

}  // namespace tesselin::testing

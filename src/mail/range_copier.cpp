/*
 * Writes a new file from queued pieces. Each piece gets its offset when it is queued, so threads
 * may write the pieces in either order. Queue puts a piece on queue_, Run takes it, Put copies it
 * and Done records the end; if no thread could be started, Queue does the copying itself. The
 * caller's thread calls Create first, then Copy and Write, then Finish, which waits, flushes and
 * closes. mutex_ guards the queue and the progress that both sides share.
 */
#include "mail/range_copier.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <system_error>

#include "platform/dos_fs.h"
#include "platform/faults.h"

namespace tesselin {
namespace {
constexpr size_t kCopyBuffer = 1 << 20;       // for file systems that copy through user space
constexpr uint64_t kWriteBackStep = 8 << 20;  // write-back is started for this much at a time
constexpr auto kWriteBackWait = std::chrono::milliseconds(5);
}  // namespace

RangeCopier::RangeCopier(std::filesystem::path host, unsigned permissions)
    : host_(std::move(host)), permissions_(permissions) {}

RangeCopier::~RangeCopier() {
  {
    std::lock_guard lock(mutex_);
    // Set before Stop, so that the threads leave what is still queued; closing_ alone would have
    // them work through it first.
    cancelled_ = true;
  }
  // Joined before the close below, since the threads write through fd_.
  Stop();
  if (fd_ >= 0) ::close(fd_);
  if (created_ && !kept_ && ::unlink(host_.c_str()) == 0) platform::Dos().Forget(host_.parent_path());
}

bool RangeCopier::Create() {
  fd_ = ::open(host_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  platform::Dos().Forget(host_.parent_path());
  // Set before fchmod, so that the destructor removes the file even when the permissions could not
  // be set.
  created_ = fd_ >= 0;
  if (!created_ || ::fchmod(fd_, permissions_) != 0) return false;
  try {
    for (int i = 0; i < kThreads; ++i) threads_.emplace_back(&RangeCopier::Run, this);
  } catch (const std::system_error&) {
    // Fewer threads to be had: with none, the pieces are copied as they are queued.
  }
  return true;
}

void RangeCopier::Copy(int in, uint64_t from, uint64_t to) {
  if (from >= to) return;
  Piece piece;
  piece.in = in;
  piece.from = from;
  piece.to = to;
  Queue(std::move(piece));
}

void RangeCopier::Write(std::string bytes) {
  if (bytes.empty()) return;
  Piece piece;
  piece.bytes = std::move(bytes);
  Queue(std::move(piece));
}

void RangeCopier::Queue(Piece piece) {
  // The fault is decided here, in the caller's thread, so that the count of writes depends
  // on the pieces queued and not on the copying's pace.
  piece.fail = platform::faults::Hit(platform::faults::Op::Write);
  faultInjected_ = faultInjected_ || piece.fail;
  piece.index = placed_.size();
  // Pieces of 100 and 50 bytes queued first go to offsets 0 and 100, and queuedEnd_ becomes 150.
  piece.at = queuedEnd_;
  queuedEnd_ += piece.in < 0 ? piece.bytes.size() : piece.to - piece.from;
  placed_.push_back({piece.in, piece.from, piece.to, queuedEnd_});
  bool skip = false;
  {
    std::lock_guard lock(mutex_);
    done_.push_back(false);
    if (!threads_.empty()) {
      queue_.push_back(std::move(piece));
      wake_.notify_one();
      return;
    }
    // Balances the decrement in Done, as Run does for the pieces it takes.
    ++copying_;
    skip = failed_;
  }
  Done(piece.index, !skip && Put(piece));
}

void RangeCopier::Run() {
  for (;;) {
    Piece piece;
    bool skip = false;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return !queue_.empty() || closing_ || cancelled_; });
      if (cancelled_ || queue_.empty()) return;
      piece = std::move(queue_.front());
      queue_.pop_front();
      ++copying_;
      skip = failed_;  // what comes after a failed piece need not be written
    }
    Done(piece.index, !skip && Put(piece));
  }
}

// A failed or skipped piece counts as done too. If piece 1 ends before piece 0, doneFromStart_
// stays 0; when piece 0 ends, it goes to 2.
void RangeCopier::Done(size_t index, bool ok) {
  {
    std::lock_guard lock(mutex_);
    --copying_;
    failed_ = failed_ || !ok;
    done_[index] = true;
    while (doneFromStart_ < done_.size() && done_[doneFromStart_]) ++doneFromStart_;
  }
  copied_.notify_one();
}

bool RangeCopier::Put(const Piece& piece) {
  if (piece.fail) return false;
  return piece.in < 0 ? WriteAll(piece.bytes.data(), piece.bytes.size(), piece.at) : CopyRange(piece);
}

bool RangeCopier::CopyRange(const Piece& piece) {
  auto from = static_cast<off_t>(piece.from);
  auto at = static_cast<off_t>(piece.at);
  auto left = static_cast<size_t>(piece.to - piece.from);
  // The call moves from and at on by itself, so a copy refused midway is continued below from
  // where it stopped.
  while (left > 0 && kernelCopy_) {
    ssize_t n = ::copy_file_range(piece.in, &from, fd_, &at, left, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EPERM ||
                  errno == EBADF || errno == ETXTBSY)) {
      kernelCopy_ = false;  // this file system copies through user space
      break;
    }
    if (n <= 0) return false;  // an error, or the file ended before the range did
    left -= static_cast<size_t>(n);
  }
  if (left == 0) return true;
  auto buffer = std::make_unique<char[]>(kCopyBuffer);
  while (left > 0) {
    // pread leaves the descriptor's own position alone, so the caller can go on reading the same
    // file.
    ssize_t n = ::pread(piece.in, buffer.get(), std::min(left, kCopyBuffer), from);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || !WriteAll(buffer.get(), static_cast<size_t>(n), static_cast<uint64_t>(at))) return false;
    from += n;
    at += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// Each write names its offset, so threads sharing fd_ do not disturb each other; after a short
// write the loop goes on with the rest.
bool RangeCopier::WriteAll(const char* data, size_t size, uint64_t at) {
  while (size > 0) {
    ssize_t n = ::pwrite(fd_, data, size, static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
    at += static_cast<uint64_t>(n);
  }
  return true;
}

// Errors of the write-back show at the flush.
void RangeCopier::StartWriteBack() {
  size_t done = 0;
  {
    std::lock_guard lock(mutex_);
    done = doneFromStart_;
  }
  // Only the unbroken run of done pieces counts. From 0, an end at 5 MiB is too little; at 9 MiB,
  // [0, 9 MiB) is started and the next call counts from there.
  const uint64_t written = done > 0 ? placed_[done - 1].end : 0;
  if (written - writeBackFrom_ < kWriteBackStep) return;
  ::sync_file_range(fd_, static_cast<off_t>(writeBackFrom_), static_cast<off_t>(written - writeBackFrom_),
                    SYNC_FILE_RANGE_WRITE);
  writeBackFrom_ = written;
}

void RangeCopier::DropCopied() {
  size_t done = 0;
  {
    std::lock_guard lock(mutex_);
    done = doneFromStart_;
  }
  for (; dropped_ < done; ++dropped_) {
    const Placed& piece = placed_[dropped_];
    if (piece.in >= 0)
      ::posix_fadvise(piece.in, static_cast<off_t>(piece.from), static_cast<off_t>(piece.to - piece.from),
                      POSIX_FADV_DONTNEED);
  }
}

// Pieces are queued or being copied; waits a little for the next one to be done.
bool RangeCopier::Busy() {
  std::unique_lock lock(mutex_);
  auto done = [this] { return failed_ || (queue_.empty() && copying_ == 0); };
  if (done()) return false;
  // No condition is needed here: a finished piece or 5 ms ends the wait, and Finish calls again
  // while work is left.
  copied_.wait_for(lock, kWriteBackWait);
  return !done();
}

void RangeCopier::Stop() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
}

bool RangeCopier::Finish(bool dropCopied) {
  while (Busy()) {
    StartWriteBack();
    if (dropCopied) DropCopied();
  }
  Stop();
  if (dropCopied) DropCopied();
  // The threads are joined, so failed_ can be read without the lock. After a failure the flush is
  // skipped.
  bool ok = !failed_ && !platform::faults::Hit(platform::faults::Op::Write) && ::fsync(fd_) == 0;
  // close stands first so that it runs even when ok is already false.
  ok = ::close(fd_) == 0 && ok;
  fd_ = -1;
  return ok;
}

}  // namespace tesselin

#include "platform/range_copier.h"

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
// A smaller range is copied at once: starting the copying thread would cost more than the
// overlap gains, and most message files are far smaller than this.
constexpr uint64_t kThreadFrom = 1 << 20;
}  // namespace

RangeCopier::RangeCopier(std::filesystem::path host, unsigned permissions)
    : host_(std::move(host)), permissions_(permissions) {}

RangeCopier::RangeCopier(int borrowedFd) : permissions_(0), fd_(borrowedFd), borrowed_(true) {}

RangeCopier::~RangeCopier() {
  {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
  }
  Stop();
  if (fd_ >= 0 && !borrowed_) ::close(fd_);
  if (created_ && !kept_ && ::unlink(host_.c_str()) == 0) platform::Dos().Forget(host_.parent_path());
}

bool RangeCopier::Create() {
  fd_ = ::open(host_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  platform::Dos().Forget(host_.parent_path());
  created_ = fd_ >= 0;
  return created_ && ::fchmod(fd_, permissions_) == 0;
}

void RangeCopier::StartThread() {
  if (thread_.joinable() || threadRefused_) return;
  try {
    thread_ = std::thread(&RangeCopier::Run, this);
  } catch (const std::system_error&) {
    threadRefused_ = true;  // the pieces are copied as they are queued
  }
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
  queued_.push_back({piece.in, piece.from, piece.to});
  if (piece.in >= 0 && piece.to - piece.from >= kThreadFrom) StartThread();
  if (!thread_.joinable()) {
    if (!failed_ && !Put(piece)) failed_ = true;
    ++piecesDone_;
    return;
  }
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(piece));
  }
  wake_.notify_one();
}

void RangeCopier::Run() {
  for (;;) {
    Piece piece;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return !queue_.empty() || closing_ || cancelled_; });
      if (cancelled_ || queue_.empty()) return;
      piece = std::move(queue_.front());
      queue_.pop_front();
      if (failed_) continue;  // what comes after a failed piece is not written
      copying_ = true;
    }
    bool ok = Put(piece);
    ++piecesDone_;
    {
      std::lock_guard lock(mutex_);
      failed_ = failed_ || !ok;
      copying_ = false;
    }
    copied_.notify_one();
  }
}

bool RangeCopier::Put(const Piece& piece) {
  if (piece.fail) return false;
  return piece.in < 0 ? WriteAll(piece.bytes.data(), piece.bytes.size()) : CopyRange(piece.in, piece.from, piece.to);
}

bool RangeCopier::CopyRange(int in, uint64_t from, uint64_t to) {
  auto offset = static_cast<off_t>(from);
  auto left = static_cast<size_t>(to - from);
  while (left > 0 && kernelCopy_) {
    ssize_t n = ::copy_file_range(in, &offset, fd_, nullptr, left, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EPERM ||
                  errno == EBADF || errno == ETXTBSY)) {
      kernelCopy_ = false;  // this file system copies through user space
      break;
    }
    if (n <= 0) return false;  // an error, or the file ended before the range did
    left -= static_cast<size_t>(n);
    written_ += static_cast<uint64_t>(n);
  }
  if (left == 0) return true;
  auto buffer = std::make_unique<char[]>(kCopyBuffer);
  while (left > 0) {
    ssize_t n = ::pread(in, buffer.get(), std::min(left, kCopyBuffer), offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || !WriteAll(buffer.get(), static_cast<size_t>(n))) return false;
    offset += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

bool RangeCopier::WriteAll(const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd_, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
    written_ += static_cast<uint64_t>(n);
  }
  return true;
}

// Errors of the write-back show at the flush.
void RangeCopier::StartWriteBack() {
  const uint64_t written = written_.load();
  if (written - writeBackFrom_ < kWriteBackStep) return;
  ::sync_file_range(fd_, static_cast<off_t>(writeBackFrom_), static_cast<off_t>(written - writeBackFrom_),
                    SYNC_FILE_RANGE_WRITE);
  writeBackFrom_ = written;
}

void RangeCopier::DropCopied() {
  for (const size_t done = piecesDone_.load(); dropped_ < done; ++dropped_) {
    const Range& range = queued_[dropped_];
    if (range.in >= 0)
      ::posix_fadvise(range.in, static_cast<off_t>(range.from), static_cast<off_t>(range.to - range.from),
                      POSIX_FADV_DONTNEED);
  }
}

// Pieces are queued or being copied; waits a little for the next one to be done.
bool RangeCopier::Busy() {
  std::unique_lock lock(mutex_);
  auto done = [this] { return failed_ || (queue_.empty() && !copying_); };
  if (done()) return false;
  copied_.wait_for(lock, kWriteBackWait);
  return !done();
}

void RangeCopier::Stop() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

bool RangeCopier::Finish(bool dropCopied) {
  if (thread_.joinable()) {
    while (Busy()) {
      StartWriteBack();
      if (dropCopied) DropCopied();
    }
  }
  Stop();
  if (dropCopied) DropCopied();
  bool ok = !failed_ && !platform::faults::Hit(platform::faults::Op::Write);
  if (borrowed_) return ok;
  ok = ok && ::fsync(fd_) == 0;
  ok = ::close(fd_) == 0 && ok;
  fd_ = -1;
  return ok;
}

}  // namespace tesselin

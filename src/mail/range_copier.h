#pragma once
// A new file written from byte ranges of an open file, copied as they stand (inside the
// kernel where the file system can), and from bytes, in the order they are queued. Threads
// of their own do the copying, two pieces at a time, so that the caller goes on reading the
// old file meanwhile. The caller's thread starts the write-back to the disk as the copied
// bytes come, so that the flush at the end has little left to wait for.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tesselin {

class RangeCopier {
 public:
  RangeCopier(std::filesystem::path host, unsigned permissions);
  // Stops the copying and removes the file it created, unless Keep was called.
  ~RangeCopier();
  RangeCopier(const RangeCopier&) = delete;
  RangeCopier& operator=(const RangeCopier&) = delete;

  // Creates the file, which must not exist yet, with the permissions.
  bool Create();
  // Queues bytes [from, to) of the open file `in`, which stays open until Finish or the end.
  // Each call that queues something counts as one write for fault injection
  // (platform/faults.h), as Write and Finish do.
  void Copy(int in, uint64_t from, uint64_t to);
  void Write(std::string bytes);
  // A write was refused by fault injection: the rewrite has failed, whatever comes after.
  bool FaultInjected() const { return faultInjected_; }
  // Starts the write-back of what was copied since the last call, when that is enough to be
  // worth a call; it does not wait for the disk.
  void StartWriteBack();
  // Waits for everything queued, flushes the file to the disk and closes it. False when
  // anything failed. With `dropCopied` the source's pages that were copied are dropped from
  // the page cache during the wait, for a source about to be replaced: the time its last
  // close would take to free them is spent while the copying goes on.
  bool Finish(bool dropCopied);
  // The file was renamed into its place: it stays.
  void Keep() { kept_ = true; }

 private:
  static constexpr int kThreads = 2;
  struct Piece {
    size_t index = 0;
    int in = -1;  // -1: the bytes; otherwise the range [from, to) of this file
    uint64_t from = 0, to = 0;
    std::string bytes;
    uint64_t at = 0;    // where it goes in the new file
    bool fail = false;  // refused by fault injection
  };
  // What the caller's thread keeps of a queued piece.
  struct Placed {
    int in;
    uint64_t from, to;  // in the source
    uint64_t end;       // in the new file
  };
  void Queue(Piece piece);
  void Run();
  bool Put(const Piece& piece);
  bool CopyRange(const Piece& piece);
  bool WriteAll(const char* data, size_t size, uint64_t at);
  void Done(size_t index, bool ok);
  void Stop();
  bool Busy();
  void DropCopied();

  std::filesystem::path host_;
  unsigned permissions_;
  int fd_ = -1;
  bool created_ = false, kept_ = false, faultInjected_ = false;
  std::atomic<bool> kernelCopy_ = true;  // false once the file system refuses to copy

  // Touched by the caller's thread only: the pieces queued, where write-back starts next and
  // how many pieces were dropped from the cache.
  std::vector<Placed> placed_;
  uint64_t queuedEnd_ = 0, writeBackFrom_ = 0;
  size_t dropped_ = 0;

  std::mutex mutex_;
  std::condition_variable wake_, copied_;
  // Guarded by mutex_: the pieces waiting, which are done, how many from the first are all
  // done, how many are being copied, and the flags.
  std::deque<Piece> queue_;
  std::vector<char> done_;
  size_t doneFromStart_ = 0;
  int copying_ = 0;
  bool closing_ = false, cancelled_ = false, failed_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace tesselin

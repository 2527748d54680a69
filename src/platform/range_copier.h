#pragma once
// A new file written from byte ranges of an open file, copied as they stand (inside the
// kernel where the file system can), and from bytes, in the order they are queued. From the
// first range of a megabyte or more a thread of its own does the copying, so that the caller
// goes on reading the old file meanwhile; smaller pieces before it are copied at once.
// The caller's thread starts the write-back to the disk as the copied bytes come, so that
// the flush at the end has little left to wait for.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace tesselin {

class RangeCopier {
 public:
  RangeCopier(std::filesystem::path host, unsigned permissions);
  // Writes into an open file of the caller's (a replacement file, platform/text_file.h),
  // from its current offset: Create is not called, and Finish neither flushes nor closes it.
  explicit RangeCopier(int borrowedFd);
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
  // Waits for everything queued, flushes the file to the disk and closes it (a borrowed one
  // is left to its owner). False when anything failed. With `dropCopied` the source's pages that were copied are dropped from
  // the page cache during the wait, for a source about to be replaced: the time its last
  // close would take to free them is spent while the copying goes on.
  bool Finish(bool dropCopied);
  // The file was renamed into its place: it stays.
  void Keep() { kept_ = true; }

 private:
  struct Piece {
    int in = -1;  // -1: the bytes; otherwise the range [from, to) of this file
    uint64_t from = 0, to = 0;
    std::string bytes;
    bool fail = false;  // refused by fault injection
  };
  void Queue(Piece piece);
  // The copying thread, from the first large range on.
  void StartThread();
  void Run();
  bool Put(const Piece& piece);
  bool CopyRange(int in, uint64_t from, uint64_t to);
  bool WriteAll(const char* data, size_t size);
  void Stop();
  bool Busy();
  void DropCopied();

  std::filesystem::path host_;
  unsigned permissions_;
  int fd_ = -1;
  bool borrowed_ = false;
  bool created_ = false, kept_ = false, faultInjected_ = false, threadRefused_ = false;

  bool kernelCopy_ = true;             // touched by the copying thread only, once it runs
  std::atomic<uint64_t> written_ = 0;  // bytes in the file
  std::atomic<size_t> piecesDone_ = 0;
  // Touched by the caller's thread only: where write-back starts next, the source ranges of
  // the pieces queued (in = -1 for bytes) and how many of them were dropped from the cache.
  uint64_t writeBackFrom_ = 0;
  struct Range {
    int in;
    uint64_t from, to;
  };
  std::deque<Range> queued_;
  size_t dropped_ = 0;

  std::mutex mutex_;
  std::condition_variable wake_, copied_;
  std::deque<Piece> queue_;  // guarded by mutex_, as the flags below
  bool closing_ = false, cancelled_ = false, failed_ = false, copying_ = false;
  std::thread thread_;
};

}  // namespace tesselin

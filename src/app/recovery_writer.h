#pragma once
// Keeps the recovery file of the script in the window up to date, off the window's thread.
//
// The writer holds a copy of the model of its own. Each change of the model is handed to it
// as it happens (the changed entry or the global values, copied: a few microseconds however
// long the script), and a thread of its own applies the changes to the copy and writes the
// recovery file from it, at most once a second while changes come in. The window never
// waits for a write.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/dos_fs.h"
#include "script/patrol_script.h"

namespace tesselin {

class RecoveryWriter {
 public:
  // Starts from the model as script holds it now (which is what its file holds: nothing is
  // written until the first change). file is the recovery file, scriptHost the script's file.
  RecoveryWriter(const PatrolScript& script, std::filesystem::path file, std::filesystem::path scriptHost,
                 std::chrono::milliseconds interval = std::chrono::seconds(1));
  ~RecoveryWriter();
  RecoveryWriter(const RecoveryWriter&) = delete;
  RecoveryWriter& operator=(const RecoveryWriter&) = delete;

  // The model changed: one entry (after an edit or a rename), a new one at index, one
  // deleted or moved, or the global values (flags, announcements, header and footer, folders).
  void EntryChanged(size_t index);
  void EntryInserted(size_t index);
  void EntryDeleted(size_t index);
  void EntryMoved(size_t from, size_t to);
  void GlobalsChanged();
  // The model was made anew (restored from a recovery file): all of it is copied, and
  // written as one change.
  void ModelReplaced();

  // Waits until every change handed so far is in the file; false when its last write failed.
  bool WaitWritten();
  // Ends the writing: a write under way ends, changes not yet written are dropped; then
  // the file is removed (after a save, or when the user left without saving). False when it
  // cannot be removed.
  bool Discard();
  // The end without removing: what is written stays (a failed save keeps it).
  void Stop();

  const std::filesystem::path& File() const { return file_; }
  // For the benchmark: the time from the change to the file being whole, of each write.
  std::vector<std::chrono::nanoseconds> Delays() const;

 private:
  using Change = std::function<void(PatrolScript&)>;
  void Hand(Change change);
  void Run();
  bool WriteCopy();
  static void CopyGlobals(const PatrolScript& from, PatrolScript& to);

  const PatrolScript& script_;
  const std::filesystem::path file_, scriptHost_;
  const std::chrono::milliseconds interval_;
  std::unique_ptr<PatrolScript> copy_;  // the thread's model
  platform::DosFileSystem view_;        // the thread's view of the disk

  mutable std::mutex mutex_;
  std::condition_variable wake_, written_;
  std::vector<Change> pending_;
  std::chrono::steady_clock::time_point oldestPending_;
  std::uint64_t handed_ = 0, done_ = 0;
  bool lastWriteOk_ = true;
  bool stopping_ = false;
  std::vector<std::chrono::nanoseconds> delays_;
  std::thread thread_;
};

}  // namespace tesselin

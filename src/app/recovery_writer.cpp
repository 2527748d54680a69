/*
 * Carries each change of the window's model to a second model on another thread and writes the
 * recovery file from there. The calls on the window's side copy what changed into a closure and
 * queue it under mutex_; Run takes the whole queue, applies it in order to copy_ and writes the
 * result. script_ is read on the callers' side, while copy_ belongs to the thread once it runs.
 * handed_ and done_ count changes, which lets WaitWritten tell whether a finished write covers
 * what it waits for.
 */
#include "app/recovery_writer.h"

#include <utility>

#include "app/recovery_file.h"
#include "platform/clock.h"

namespace tesselin {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::unique_ptr<ForumEntry> CopyOf(const ForumEntry& entry) { return std::make_unique<ForumEntry>(entry); }

// The window's view of the disk, for the thread: the same drives and current folders, with
// caches of its own and no watcher.
platform::DosFileSystem ViewOfTheDisk() {
  platform::DosFileSystem view = platform::Dos();
  view.WatchAmbiguousNames(nullptr);
  return view;
}

}  // namespace

RecoveryWriter::RecoveryWriter(const PatrolScript& script, fs::path file, fs::path scriptHost,
                               std::chrono::milliseconds interval)
    : script_(script),
      file_(std::move(file)),
      scriptHost_(std::move(scriptHost)),
      interval_(interval),
      copy_(std::make_unique<PatrolScript>()),
      view_(ViewOfTheDisk()) {
  CopyGlobals(script_, *copy_);
  for (size_t i = 0; i < script_.EntryCount(); ++i) copy_->AppendEntry(CopyOf(*script_.EntryAt(i)));
  // Started last, when copy_ is complete: from here on the thread uses copy_ without the lock.
  thread_ = std::thread([this] { Run(); });
}

RecoveryWriter::~RecoveryWriter() { Stop(); }

// The entries are left out. A global value missing from this list would not reach copy_, nor the
// file written from it.
void RecoveryWriter::CopyGlobals(const PatrolScript& from, PatrolScript& to) {
  to.Folders() = from.Folders();
  to.modified = from.modified;
  to.modeLine = from.modeLine;
  to.bill = from.bill;
  to.ctrlOn = from.ctrlOn;
  to.menuOn = from.menuOn;
  to.news = from.news;
  to.newsItems = from.newsItems;
  to.pageOn = from.pageOn;
  to.readByNumber = from.readByNumber;
  to.clock = from.clock;
  to.headerLines = from.headerLines;
  to.footerLines = from.footerLines;
  to.lineLength = from.lineLength;
  to.editFont = from.editFont;
}

void RecoveryWriter::Hand(Change change) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    if (pending_.empty()) oldestPending_ = Clock::now();
    pending_.push_back(std::move(change));
    ++handed_;
  }
  wake_.notify_one();
}

void RecoveryWriter::EntryChanged(size_t index) {
  const ForumEntry* entry = script_.EntryAt(index);
  if (!entry) return;
  // std::function needs a copyable closure, hence the shared_ptr. The index counts in the model as
  // the earlier changes leave it, so the queue's order matters: after a deletion at 2, a change at
  // 2 means the former entry 3.
  Hand([index, copy = std::shared_ptr<ForumEntry>(CopyOf(*entry))](PatrolScript& model) {
    if (ForumEntry* old = model.EntryAt(index)) *old = *copy;
  });
}

void RecoveryWriter::EntryInserted(size_t index) {
  const ForumEntry* entry = script_.EntryAt(index);
  if (!entry) return;
  Hand([index, copy = std::shared_ptr<ForumEntry>(CopyOf(*entry))](PatrolScript& model) {
    model.InsertEntryAt(index, CopyOf(*copy));
  });
}

void RecoveryWriter::EntryDeleted(size_t index) {
  Hand([index](PatrolScript& model) { model.DeleteEntryAt(index); });
}

void RecoveryWriter::EntryMoved(size_t from, size_t to) {
  Hand([from, to](PatrolScript& model) { model.MoveEntry(from, to); });
}

void RecoveryWriter::GlobalsChanged() {
  auto globals = std::make_shared<PatrolScript>();
  CopyGlobals(script_, *globals);
  Hand([this, globals, view = ViewOfTheDisk()](PatrolScript& model) mutable {
    CopyGlobals(*globals, model);
    view_ = std::move(view);  // the folders may be others now
  });
}

void RecoveryWriter::ModelReplaced() {
  auto whole = std::make_shared<PatrolScript>();
  CopyGlobals(script_, *whole);
  for (size_t i = 0; i < script_.EntryCount(); ++i) whole->AppendEntry(CopyOf(*script_.EntryAt(i)));
  Hand([whole](PatrolScript& model) {
    CopyGlobals(*whole, model);
    model.DeleteAllEntries();
    for (size_t i = 0; i < whole->EntryCount(); ++i) model.AppendEntry(CopyOf(*whole->EntryAt(i)));
  });
}

void RecoveryWriter::Run() {
  platform::ThreadDos disk(view_);
  std::unique_lock lock(mutex_);
  // One interval back, so that the first change is written without a wait.
  Clock::time_point lastWrite = Clock::now() - interval_;
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
    if (stopping_) return;
    // At most one write an interval: the changes that come meanwhile join the next one.
    if (wake_.wait_until(lock, lastWrite + interval_, [this] { return stopping_; })) return;
    // The count and the time are taken together with the queue, under one lock. If 5 changes were
    // handed and 2 more come during the write, done_ becomes 5 and a waiter for 7 waits on.
    std::vector<Change> changes = std::exchange(pending_, {});
    const std::uint64_t upTo = handed_;
    const Clock::time_point since = oldestPending_;
    lock.unlock();
    for (Change& change : changes) change(*copy_);
    // Taken before the write, so the interval runs from start to start: at one second, a write of
    // 300 ms leaves 700 ms.
    lastWrite = Clock::now();
    const bool ok = WriteCopy();
    lock.lock();
    done_ = upTo;
    lastWriteOk_ = ok;
    delays_.push_back(Clock::now() - since);
    written_.notify_all();
  }
}

bool RecoveryWriter::WriteCopy() {
  std::optional<std::string> bytes = ContentOf(*copy_);
  return bytes && WriteRecovery(file_, scriptHost_, platform::Now(), *bytes);
}

bool RecoveryWriter::WaitWritten() {
  std::unique_lock lock(mutex_);
  // Fixed on entry, so later changes do not prolong the wait. With nothing handed yet the result
  // is true at once; changes dropped by Stop make it false.
  const std::uint64_t wanted = handed_;
  written_.wait(lock, [&] { return stopping_ || done_ >= wanted; });
  return done_ >= wanted && lastWriteOk_;
}

void RecoveryWriter::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    pending_.clear();
  }
  wake_.notify_all();
  written_.notify_all();
  if (thread_.joinable()) thread_.join();
}

bool RecoveryWriter::Discard() {
  // The thread must have ended first, or a write under way could put the file back after its
  // removal.
  Stop();
  return RemoveRecovery(file_);
}

std::vector<std::chrono::nanoseconds> RecoveryWriter::Delays() const {
  std::lock_guard lock(mutex_);
  return delays_;
}

}  // namespace tesselin

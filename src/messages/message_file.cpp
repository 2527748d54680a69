#include "messages/message_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/chunk_scan.h"
#include "platform/dos_fs.h"
#include "platform/faults.h"
#include "platform/range_copier.h"
#include "platform/text_file.h"

namespace tesselin {
namespace fs = std::filesystem;
using platform::ChunkReader;
using platform::Dos;
using platform::OpenResult;

namespace {

constexpr const char* kOldWorkFileName = "TESSELIN.WRK";
constexpr int kTerminator = 0;  // the scanner's first keyword; the title keyword is the second

// Removes the file a rewrite left empty (the file a symbolic link names; the link stays).
bool RemoveFile(const fs::path& host) {
  if (platform::faults::Hit(platform::faults::Op::Delete)) {
    platform::SetLastFileError(platform::FileError::Kind::System, EIO);
    return false;
  }
  if (::unlink(host.c_str()) != 0) {
    platform::SetLastFileErrorFromErrno();
    return false;
  }
  platform::SyncFolder(host.parent_path());
  Dos().Forget(host.parent_path());
  return true;
}

// The new content of the message file, written into a replacement file of its own. The
// replacement begins on the first byte, so that a rewrite that leaves nothing makes none.
class NewFileOutput : public BlockOutput {
 public:
  explicit NewFileOutput(fs::path target) : target_(std::move(target)) {}

  void Write(std::string_view text) override {
    if (text.empty() || CreateFailed() || WriteFailed()) return;
    if (!created_ && !Create()) return;
    if (!out_.Write(text)) writeFailed_ = true;
    atLineStart_ = text.back() == '\n';
  }
  // Ends a line left open by the chunk before (the last line of a file without a line end,
  // or the first chunk of a long line), so that a block written next starts a line.
  void StartLine() {
    if (!atLineStart_) Write("\n");
  }
  bool Created() const { return created_; }
  bool CreateFailed() const { return createFailed_; }
  bool WriteFailed() const { return writeFailed_; }
  // Flushes the file to the disk and renames it over the target; false on any failure.
  bool Commit() {
    bool ok = !writeFailed_ && out_.Commit();
    writeFailed_ = !ok;
    return ok;
  }

 private:
  bool Create() {
    created_ = out_.BeginHost(target_);
    createFailed_ = !created_;
    return created_;
  }

  fs::path target_;
  platform::FileReplacement out_;
  bool created_ = false, createFailed_ = false, writeFailed_ = false, atLineStart_ = true;
};

// The block as the text writer would write it: each "\n" becomes CR LF.
class BytesOutput : public BlockOutput {
 public:
  void Write(std::string_view text) override {
    for (char c : text) {
      if (c == '\n') bytes += '\r';
      bytes += c;
    }
  }
  std::string bytes;
};

// Where block n lies and what takes its place, found as the scan goes; the pieces of the new
// file go to the copier as soon as the scan has passed them: the bytes before the block
// (the prefix), the bytes that come between (the new block, or a line end and terminator
// before it) and the bytes after it (the suffix).
class BlockRewrite {
 public:
  BlockRewrite(int n, const MessageBlock* block, const std::string& terminator, RangeCopier& out, int in)
      : n_(n), block_(block), terminator_(terminator), out_(out), in_(in) {
    if (block) block->WriteTo(blockBytes_);
    if (n == 0) prefixEnd_ = 0;  // the block is the first
  }

  // A terminator or title chunk of the scan.
  void Take(const ScannedChunk& chunk) {
    titledTail_ = chunk.keyword != kTerminator;
    if (titledTail_) return;
    if (terminators_ == n_ - 1) {
      prefixEnd_ = chunk.end;
      prefixOpen_ = !chunk.endsLine;
    }
    if (terminators_ == n_) suffixStart_ = suffixQueued_ = chunk.end;
    ++terminators_;
  }

  // The scan has passed this offset: what lies before it is queued, in pieces.
  void Passed(uint64_t passed) {
    if (!prefixQueued_) {
      // Until the end of block n-1 is found, all that was passed comes before the block.
      const uint64_t ready = prefixEnd_.value_or(passed);
      if (prefixEnd_ || ready - prefixCopied_ >= kPiece) CopyPrefix(ready);
      if (prefixEnd_) {
        // Replaced or deleted: the new block (if any) follows at once.
        prefixQueued_ = true;
        out_.Write(Between());
      }
    }
    if (suffixStart_ && passed - suffixQueued_ >= kPiece) CopySuffix(passed);
  }

  // What becomes of the message file: the new file is written over it, the file goes (nothing
  // is left of it), or nothing is done (there is no block n).
  enum class Outcome { Write, Remove, NoSuchBlock };
  // After the whole scan: queues the rest of the new file, or tells why there is none.
  Outcome End(const ScanSummary& scan) {
    if (block_ && n_ == terminators_ + 1 && titledTail_) {
      // Appended after the titled tail, which is ended first.
      CopyPrefix(scan.size);
      std::string between = scan.size > 0 && !scan.endsWithLineEnd ? kLineEnd : "";
      out_.Write(between + terminator_ + kLineEnd + blockBytes_.bytes);
      return Outcome::Write;
    }
    // Replaced: block n (the titled tail when n is the count of terminators) gives way; an
    // untitled tail goes when a block is appended.
    const bool replaced = block_ && n_ <= terminators_;
    const bool deleted = !block_ && (n_ < terminators_ || (n_ == terminators_ && titledTail_));
    if (!replaced && !deleted) return Outcome::NoSuchBlock;
    // The end of block n-1 was found: the prefix is known.
    if (*prefixEnd_ == 0 && Between().empty() && (!suffixStart_ || *suffixStart_ == scan.size)) return Outcome::Remove;
    Passed(scan.size);  // the prefix and the new block, if the last buffer held the end of block n-1
    if (suffixStart_) CopySuffix(scan.size);
    return Outcome::Write;
  }

 private:
  static constexpr uint64_t kPiece = 4 << 20;  // the copier is handed this much at a time
  static constexpr const char* kLineEnd = "\r\n";

  // What comes between the prefix and the suffix of a replaced or deleted block.
  std::string Between() const { return block_ ? (prefixOpen_ ? kLineEnd : "") + blockBytes_.bytes : ""; }
  void CopyPrefix(uint64_t to) {
    out_.Copy(in_, prefixCopied_, to);
    prefixCopied_ = to;
  }
  void CopySuffix(uint64_t to) {
    out_.Copy(in_, suffixQueued_, to);
    suffixQueued_ = to;
  }

  const int n_;
  const MessageBlock* block_;
  const std::string& terminator_;
  RangeCopier& out_;
  const int in_;
  BytesOutput blockBytes_;
  int terminators_ = 0;
  bool titledTail_ = false;
  std::optional<uint64_t> prefixEnd_;    // the end of block n-1's terminator, once found
  bool prefixOpen_ = false;              // the prefix ends inside a line (a long terminator line)
  uint64_t prefixCopied_ = 0;            // [0, prefixCopied_) is queued
  bool prefixQueued_ = false;            // the whole prefix, and the new block after it
  std::optional<uint64_t> suffixStart_;  // the end of block n's terminator, once found
  uint64_t suffixQueued_ = 0;            // [suffixStart_, suffixQueued_) is queued
};

}  // namespace

std::string_view ChunkText(std::string_view chunk) {
  size_t end = chunk.find('\n');
  return end == std::string_view::npos ? chunk : chunk.substr(0, end);
}

void TitledBlockParser::TakeChunk(std::string_view chunk) {
  std::string_view text = ChunkText(chunk);
  if (text.starts_with("SUB:") && !titleSeen) {
    // The list shows a block's first title; a later title chunk is a body line, which the
    // editor's check then refuses, so that it is seen rather than dropped. The lines before
    // the title are head lines, no body.
    title = text.substr(4);
    titleSeen = true;
    bodyLines.clear();
  } else if (!TakeKeyword(text)) {
    // Until a title comes, the lines are kept as the body of a block without one; the
    // terminator of the block before is the only "/POST" chunk a block is handed.
    if (titleSeen || (!text.starts_with("/POST") && !IsHeadLine(text))) bodyLines.emplace_back(text);
  }
}

MessageFile::MessageFile(std::string messagePath)
    : messagePath_(std::move(messagePath)), terminator_("/POST"), titleKeyword_("SUB:") {}

MessageFile::MessageFile(std::string messagePath, std::string workPath, std::string terminator,
                         std::string titleKeyword)
    : messagePath_(std::move(messagePath)),
      workPath_(std::move(workPath)),
      terminator_(std::move(terminator)),
      titleKeyword_(std::move(titleKeyword)) {}

OpenResult MessageFile::OpenForReading(ChunkReader& in) const {
  OpenResult opened = in.Open(messagePath_);
  // An earlier version's rewrite cut short after moving the file to its own backup left its
  // content there, which the next rewrite gives the name back: readers see what it will
  // work on.
  if (opened == OpenResult::Missing && !workPath_.empty() && in.Open(workPath_) == OpenResult::Ok)
    return OpenResult::Ok;
  return opened;
}

std::vector<std::string> MessageFile::ListTitlesByChunks() const {
  std::vector<std::string> titles;
  ChunkReader in;
  if (OpenForReading(in) != OpenResult::Ok) return titles;
  std::string title;
  bool titled = false;
  std::string_view chunk;
  while (in.ReadChunkView(chunk)) {
    if (IsTerminator(chunk)) {
      titles.push_back(std::move(title));
      title.clear();
      titled = false;
    } else if (!titled && chunk.starts_with(titleKeyword_)) {
      title = ChunkText(chunk).substr(titleKeyword_.size());
      titled = true;
    }
  }
  if (titled) titles.push_back(std::move(title));
  return titles;
}

std::vector<std::string> MessageFile::ListTitles() const {
  std::vector<std::string> titles;
  std::string title;
  bool titled = false;
  Scan([&](const ScannedChunk& chunk) {
    if (chunk.keyword == kTerminator) {
      titles.push_back(std::move(title));
      title.clear();
      titled = false;
    } else if (!titled) {
      title = chunk.text.substr(titleKeyword_.size());
      titled = true;
    }
  });
  if (titled) titles.push_back(std::move(title));
  return titles;
}

int MessageFile::CountBlocks() const {
  int count = 0;
  bool titled = false;
  Scan([&](const ScannedChunk& chunk) {
    titled = chunk.keyword != kTerminator;
    if (!titled) ++count;
  });
  return titled ? count + 1 : count;
}

int MessageFile::OpenForScan() const {
  for (const std::string* path : {&messagePath_, &workPath_}) {
    if (path->empty()) return -1;
    auto host = Dos().Resolve(*path);
    if (!host) return -1;
    platform::OpenedFile file = platform::OpenRegularFile(*host);
    if (file.result == OpenResult::Missing) continue;  // see OpenForReading
    return file.fd;
  }
  return -1;
}

std::optional<ScanSummary> MessageFile::Scan(const std::function<void(const ScannedChunk&)>& found) const {
  int fd = OpenForScan();
  if (fd < 0) return std::nullopt;
  // The titles and the count need no word on the text's line ends.
  ScanSummary summary =
      ChunkScanner(terminator_, titleKeyword_, ScanReading::MapWhenPossible, ScanFor::Chunks).Scan(fd, found);
  ::close(fd);
  return summary;
}

bool MessageFile::ReadBlock(int n, BlockParser& parser) const {
  ChunkReader in;
  if (OpenForReading(in) != OpenResult::Ok) return false;
  int counter = 0;
  std::string_view chunk;
  while (in.ReadChunkView(chunk)) {
    if (IsTerminator(chunk)) {
      if (counter == n) return true;
      ++counter;
    }
    if (counter == n) parser.TakeChunk(chunk);
  }
  // A block only partly read must not reach an editor whose save would replace it.
  return !in.Failed();
}

std::string SetAsideOldWorkFile(const std::string& pathInFolder) {
  const std::string folder = platform::SplitDosPath(pathInFolder).first;
  const std::string work = folder + kOldWorkFileName;
  if (!Dos().Exists(work)) return {};
  platform::WriteLock lock;
  if (!lock.AcquireDos(work) || !Dos().Exists(work)) return {};
  for (int i = 1; i <= 99; ++i) {
    std::string aside = folder + "TESSELIN.W" + (i < 10 ? "0" : "") + std::to_string(i);
    if (Dos().Exists(aside)) continue;
    return Dos().Rename(work, aside) ? aside : std::string();
  }
  return {};
}

platform::FileStamp MessageFile::StampForListing() const {
  auto host = Dos().Resolve(messagePath_);
  return host ? platform::StampOf(platform::ReplacementTarget(*host)) : platform::FileStamp{};
}

bool MessageFile::StillAsListed() const {
  if (!listing_) return true;
  auto host = Dos().Resolve(messagePath_);
  if (host && platform::StillUnchanged(listing_->stamp, platform::ReplacementTarget(*host))) return true;
  listing_->stale = true;
  return false;
}

bool MessageFile::RecoverBackup() const {
  if (workPath_.empty() || !Dos().Exists(workPath_)) return true;
  // Only a rewrite of an earlier version that moved the file to its backup leaves it
  // missing: the backup then holds the previous content. Beside a whole file it is no
  // file's content and goes.
  if (!Dos().Exists(messagePath_)) return Dos().Rename(workPath_, messagePath_);
  return Dos().Remove(workPath_);
}

std::optional<RewriteResult> MessageFile::Prepare(platform::WriteLock& lock, fs::path& target, int& n,
                                                  const MessageBlock* block) const {
  if (n < 0) return RewriteResult::Failed;
  auto host = Dos().Resolve(messagePath_);
  if (!host) return RewriteResult::Failed;
  if (!lock.Acquire(*host)) {
    // A folder that is not there holds nothing to rewrite; one kept locked by another copy
    // of the program may not be written now.
    const platform::FileError& error = platform::LastFileError();
    if (error.kind == platform::FileError::Kind::Busy) return RewriteResult::Refused;
    return error.code == ENOENT || error.code == ENOTDIR ? RewriteResult::Failed : RewriteResult::FileError;
  }
  if (!RecoverBackup()) return RewriteResult::FileError;
  target = platform::ReplacementTarget(*host);
  if (platform::CheckReplaceable(target) == platform::Replaceable::No) return RewriteResult::Refused;
  if (listing_ && !platform::StillUnchanged(listing_->stamp, target)) {
    // Changed since the window listed it: only an append still means what the user chose.
    listing_->stale = true;
    if (!block || n != listing_->blocks) return RewriteResult::Changed;
    n = CountBlocks();
  }
  return std::nullopt;
}

void MessageFile::AfterRewrite(RewriteResult result, const fs::path& target, const MessageBlock* block,
                               bool appended) const {
  if (!listing_ || (result != RewriteResult::Rewritten && result != RewriteResult::Created)) return;
  listing_->stamp = platform::StampOf(target);
  if (result == RewriteResult::Created)
    listing_->blocks = 1;
  else if (!listing_->stamp.exists)
    listing_->blocks = 0;
  else if (!listing_->stale)
    listing_->blocks += block ? (appended ? 1 : 0) : -1;
}

RewriteResult MessageFile::RewriteBlockByChunks(int n, const MessageBlock* block) const {
  return RewriteUnderLock(n, block, &MessageFile::RewriteByChunks);
}

RewriteResult MessageFile::RewriteUnderLock(int n, const MessageBlock* block, RewriteWay way) const {
  platform::WriteLock lock;
  fs::path target;
  if (auto stop = Prepare(lock, target, n, block)) return *stop;
  const bool appended = listing_ && n == listing_->blocks;
  RewriteResult result = (this->*way)(n, block, target);
  AfterRewrite(result, target, block, appended);
  return result;
}

RewriteResult MessageFile::RewriteByChunks(int n, const MessageBlock* block, const fs::path& target) const {
  ChunkReader in;
  OpenResult opened = in.OpenHost(target);
  // Only a file that is not there is created; one that is there but cannot be read is
  // left alone.
  if (opened == OpenResult::Unreadable) return RewriteResult::Failed;
  if (opened == OpenResult::Missing) return Create(block, target);

  NewFileOutput out(target);
  auto writing = [&] { return !out.CreateFailed() && !out.WriteFailed(); };
  int i = 0;
  bool tail = false;  // lines after the last terminator: a block without its end
  bool titledTail = false;
  std::string_view chunk;
  while (writing() && in.ReadChunkView(chunk)) {
    if (i > n) {
      // Past the block in question the rest is copied as it stands.
      out.Write(chunk);
      std::string rest;
      while (writing() && in.ReadBulk(rest)) out.Write(rest);
      break;
    }
    if (i != n) out.Write(chunk);
    tail = !IsTerminator(chunk);
    if (!tail) {
      titledTail = false;
      if (block && i == n) {
        out.StartLine();
        block->WriteTo(out);
      }
      ++i;
    } else if (chunk.starts_with(titleKeyword_)) {
      titledTail = true;
    }
  }
  if (writing() && !in.Failed()) {
    if (block && titledTail && i + 1 == n) {
      // The unended block after the last terminator is an item of its own in the list; end
      // it, so that the new block comes after it.
      out.StartLine();
      out.WriteLine(terminator_);
      ++i;
    }
    if (block && i == n) {
      out.StartLine();
      block->WriteTo(out);
    }
  }
  if (out.CreateFailed()) return RewriteResult::Failed;
  if (out.WriteFailed() || in.Failed()) return RewriteResult::FileError;
  bool found = block ? n <= i : n < i || (n == i && titledTail);
  if (!found) return RewriteResult::Failed;  // there is no block n
  in.Close();
  if (!out.Created()) {
    // Nothing is left: the file goes.
    return RemoveFile(target) ? RewriteResult::Rewritten : RewriteResult::FileError;
  }
  if (!out.Commit()) return RewriteResult::FileError;
  return RewriteResult::Rewritten;
}

RewriteResult MessageFile::Create(const MessageBlock* block, const fs::path& target) const {
  if (!block) return RewriteResult::Failed;
  NewFileOutput out(target);
  block->WriteTo(out);
  if (!out.Created()) return RewriteResult::Failed;
  if (out.WriteFailed() || !out.Commit()) return RewriteResult::FileError;
  return RewriteResult::Created;
}

RewriteResult MessageFile::RewriteBlock(int n, const MessageBlock* block) const {
  return RewriteUnderLock(n, block, &MessageFile::RewriteByRanges);
}

// One scan finds the byte ranges around block n and tells whether the file is plain CR LF
// text. Then the new file is those ranges, copied as they stand, and the new block: the
// same bytes as RewriteBlockByChunks writes, which copies chunk by chunk in text mode. For
// any other file that is the way taken. The copying goes on beside the scan, from the
// bytes the scan has passed; a byte that rules the copy out drops what was copied.
RewriteResult MessageFile::RewriteByRanges(int n, const MessageBlock* block, const fs::path& target) const {
  platform::OpenedFile opened = platform::OpenRegularFile(target);
  // Only a file that is not there is created; one that is there but cannot be read is
  // left alone.
  if (opened.result == OpenResult::Missing) return Create(block, target);
  if (opened.result == OpenResult::Unreadable) return RewriteResult::Failed;
  const int fd = opened.fd;
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);

  // Made after the closer of the old file, so that its copying stops before the file closes.
  platform::FileReplacement replacement;
  // Without a replacement file the chunk rewrite tells what can still be done: a block that
  // is not there, a file that goes when nothing is left, or a file that cannot be made.
  if (!replacement.BeginHost(target)) return RewriteByChunks(n, block, target);
  auto out = std::make_unique<RangeCopier>(replacement.Writer().Descriptor());
  BlockRewrite rewrite(n, block, terminator_, *out, fd);
  ScanSummary scan = ChunkScanner(terminator_, titleKeyword_)
                         .Scan(
                             fd, [&](const ScannedChunk& chunk) { rewrite.Take(chunk); },
                             [&](const ScanProgress& progress) {
                               if (!progress.plainText) return false;  // no use going on
                               rewrite.Passed(progress.passed);
                               out->StartWriteBack();
                               return true;
                             });
  if (scan.readFailed) return RewriteResult::FileError;
  if (!scan.plainText || scan.stopped) {
    if (out->FaultInjected()) return RewriteResult::FileError;  // a write failed before that was known
    out.reset();
    replacement.Abandon();
    return RewriteByChunks(n, block, target);
  }
  switch (rewrite.End(scan)) {
    case BlockRewrite::Outcome::NoSuchBlock:
      return RewriteResult::Failed;
    case BlockRewrite::Outcome::Remove:
      out.reset();
      replacement.Abandon();
      return RemoveFile(target) ? RewriteResult::Rewritten : RewriteResult::FileError;
    case BlockRewrite::Outcome::Write:
      break;
  }
  if (!out->Finish(true)) return RewriteResult::FileError;
  out.reset();
  if (!replacement.Commit()) return RewriteResult::FileError;
  return RewriteResult::Rewritten;
}

}  // namespace tesselin

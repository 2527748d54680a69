#pragma once
// Message files: a sequence of blocks, each ended by a terminator line ("/POST"). Block i
// is everything after the i-th terminator up to and including the next one; lines after the
// last terminator form an unended tail. Lists show one item per block, so list item i is
// always block i, whatever titles a hand-made file holds.
//
// A rewrite is atomic: the complete new content goes into a replacement file of the message
// file's own (platform::FileReplacement), is flushed to the disk and renamed over the message
// file. At every moment the message file is whole, old or new. A rewrite holds the write
// lock of the folder from its read to its rename, so rewrites of two copies of the program
// take turns.
//
// Files are streamed chunk by chunk (at most 127 bytes a chunk, as Velkarin's files are
// read); no file is held whole in memory.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/chunk_scan.h"
#include "platform/file_stamp.h"
#include "platform/text_file.h"
#include "platform/write_lock.h"

namespace tesselin {

// Takes the chunks of one block as ReadBlock finds them. A chunk keeps its "\n" when it has
// one; a chunk of a line longer than 127 bytes has none.
class BlockParser {
 public:
  virtual ~BlockParser() = default;
  virtual void TakeChunk(std::string_view chunk) = 0;
};

// Where a block writes its lines; each "\n" becomes CR LF on disk.
class BlockOutput {
 public:
  virtual ~BlockOutput() = default;
  virtual void Write(std::string_view text) = 0;
  void WriteLine(std::string_view text) {
    Write(text);
    Write("\n");
  }
};

// One block of some kind, as RewriteBlock writes it: its lines, terminator included.
class MessageBlock {
 public:
  virtual ~MessageBlock() = default;
  virtual void WriteTo(BlockOutput& out) const = 0;
};

// The text of a chunk: cut at its first "\n".
std::string_view ChunkText(std::string_view chunk);

// A parser of the common form: the title from the "SUB:" chunk, the kind's own keyword
// chunks through TakeKeyword, and every other chunk after the title as a body line. A block
// without a title line is all body: its lines (but the terminator of the block before and
// the kind's head lines) are body lines, so that an editor shows them and its save keeps them.
class TitledBlockParser : public BlockParser {
 public:
  void TakeChunk(std::string_view chunk) final;

  std::string title;
  std::vector<std::string> bodyLines;
  bool titleSeen = false;

 protected:
  // True when the text (already cut at "\n") is one of the kind's keyword lines.
  virtual bool TakeKeyword(std::string_view text) {
    (void)text;
    return false;
  }
  // True for a line the kind writes before its title, which is no body line even in a block
  // without a title ("TYPE:BIN" of a mail).
  virtual bool IsHeadLine(std::string_view text) const {
    (void)text;
    return false;
  }
};

// The longest value of a single-line field whose line is "keyword" + value: the line and
// its line end fit one 127-byte chunk, so the value is read back whole and nothing of it
// becomes a line of its own ("SUB:" 122 bytes, "DATA:" 121, "KEY:" 122).
constexpr size_t MaxFieldBytes(std::string_view keyword) { return 127 - 1 - keyword.size(); }

enum class RewriteResult {
  Rewritten,  // the block was replaced, inserted or deleted
  Created,    // the file did not exist and now holds the one block
  Failed,     // nothing was changed: there is no block n, a deletion from a missing file, or
              // the file (or its folder) could not be opened, read or created. A list window
              // says nothing; an editor tells the user that its message was not written.
  FileError,  // a read, write, rename or delete failed part way: the message file is as it
              // was, and the caller tells the user (an editor with the file's path, a list
              // window with the framework's error report, Dialog::ReportInternalError)
  Refused,    // the file may not be written: read-only, not a regular file, or its folder kept
              // locked by another copy of the program (LastFileError says which); nothing
              // was changed and the caller tells why
  Changed,    // the file changed since the window listed it (MessageListing): nothing was
              // written; the caller tells the user and lists the file again
};

// What a window listed of a message file: the file as it was when the window read it, and
// the number of blocks its list shows. A rewrite tied to it (MessageFile::TieTo) writes only
// over what the user chose: when the file changed meanwhile, a replacement or deletion is
// refused (Changed) and an append goes to the file's end; either way `stale` is set, and the
// window lists the file again. A rewrite that wrote brings the stamp and count up to date.
struct MessageListing {
  platform::FileStamp stamp;
  int blocks = 0;
  bool stale = false;
};

// A work file "TESSELIN.WRK" that an earlier version left in the folder of the path is no
// file's content (the folder's files shared it): it is moved aside, once, to the first free
// "TESSELIN.W01" ... "TESSELIN.W99" of the folder. Returns where it went, empty when there
// was none (or it could not be moved; it is never read).
std::string SetAsideOldWorkFile(const std::string& pathInFolder);

class MessageFile {
 public:
  explicit MessageFile(std::string messagePath);
  // For files that share the format with another terminator, and that an earlier version
  // rewrote through a backup of their own (the upload list ends its blocks with "NOTE:"
  // lines; its backup was the ".OLD").
  MessageFile(std::string messagePath, std::string workPath, std::string terminator, std::string titleKeyword);

  const std::string& MessagePath() const { return messagePath_; }
  // The file's own backup of an earlier version; empty for plain message files.
  const std::string& WorkPath() const { return workPath_; }
  // Ties the rewrites of this file to what a window listed (see MessageListing); the
  // listing must outlive them.
  void TieTo(MessageListing* listing) { listing_ = listing; }
  // The stamp a window keeps when it lists the file: taken before it reads, so that a change
  // made while it reads counts as a change.
  platform::FileStamp StampForListing() const;
  // True when the file is still as the tied listing found it (or none is tied); otherwise
  // the listing is marked stale.
  bool StillAsListed() const;

  // The readers below read the message file, or, when it is missing and its own backup was
  // left by an earlier version's rewrite that moved it away, the backup: what the next
  // rewrite works on.

  // One title per block, in file order: item i is block i. A block's title is the rest of
  // its first title chunk ("SUB:", or "DATA:" in the upload list), empty when it has none; a
  // second title chunk adds nothing. The unended tail after the last terminator is an item
  // only when it has a title chunk. Empty when the file cannot be opened.
  std::vector<std::string> ListTitles() const;
  // The number of items ListTitles gives: the terminated blocks, plus one for a titled
  // unended tail. It is the block number that RewriteBlock appends at. 0 when the file
  // cannot be opened.
  int CountBlocks() const;
  // Hands every chunk of block n to the parser (for n > 0 the first is the terminator of
  // block n-1; for the titled tail, the chunks after the last terminator). False when the
  // file cannot be opened or reading it fails; true otherwise, also when there is no block n.
  bool ReadBlock(int n, BlockParser& parser) const;
  // Replaces block n by `block`, appends it when n is CountBlocks() (ending a titled tail
  // first), or deletes block n when `block` is null. Replacing or deleting the titled tail
  // drops it; an untitled tail is dropped when a block is appended. A file left empty is
  // deleted (the file a symbolic link names; the link stays). A read-only file, or anything
  // but a regular file, is Refused. A backup of the file's own left over from an earlier
  // version's rewrite gets the file's name back when the file is missing (it holds the
  // previous content) and is removed otherwise.
  RewriteResult RewriteBlock(int n, const MessageBlock* block) const;

  // ListTitles and RewriteBlock as the chunk reader and the text writer do them, chunk by
  // chunk: the same titles and the same bytes. RewriteBlock takes this way for files that
  // are not plain CR LF text, and when it cannot make the work file; tests and the fuzz
  // target compare the two ways.
  std::vector<std::string> ListTitlesByChunks() const;
  RewriteResult RewriteBlockByChunks(int n, const MessageBlock* block) const;

  // Opens the message file, or, when it is missing, the backup an earlier version's rewrite
  // cut short left its content in: the file the readers above read.
  platform::OpenResult OpenForReading(platform::ChunkReader& in) const;
  // The line that ends a block ("/POST", "NOTE:" in the upload list).
  const std::string& Terminator() const { return terminator_; }

 private:
  bool IsTerminator(std::string_view chunk) const { return chunk.starts_with(terminator_); }
  // The same for a scan: a file descriptor, or -1 when there is nothing to read.
  int OpenForScan() const;
  // Scans the file for its terminator and title chunks; nothing when it cannot be opened.
  std::optional<ScanSummary> Scan(const std::function<void(const ScannedChunk&)>& found) const;
  // The start of a rewrite: the write lock taken, a left-over backup dealt with, the file
  // (target: the one a symbolic link names) checked writable and unchanged since it was
  // listed, n moved to the end for an append to a changed file. A result when it stops there.
  using RewriteWay = RewriteResult (MessageFile::*)(int n, const MessageBlock* block,
                                                    const std::filesystem::path& target) const;
  // A rewrite the one way or the other, from Prepare to AfterRewrite under the write lock.
  RewriteResult RewriteUnderLock(int n, const MessageBlock* block, RewriteWay way) const;
  std::optional<RewriteResult> Prepare(platform::WriteLock& lock, std::filesystem::path& target, int& n,
                                       const MessageBlock* block) const;
  void AfterRewrite(RewriteResult result, const std::filesystem::path& target, const MessageBlock* block,
                    bool appended) const;
  RewriteResult RewriteByRanges(int n, const MessageBlock* block, const std::filesystem::path& target) const;
  RewriteResult RewriteByChunks(int n, const MessageBlock* block, const std::filesystem::path& target) const;
  // Creates the missing message file with the one block.
  RewriteResult Create(const MessageBlock* block, const std::filesystem::path& target) const;
  // The file's own backup left over: gives it back the file's name or removes it.
  bool RecoverBackup() const;

  std::string messagePath_, workPath_, terminator_, titleKeyword_;
  MessageListing* listing_ = nullptr;
};

}  // namespace tesselin

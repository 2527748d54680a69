#pragma once
// Message files: a sequence of blocks, each ended by a terminator line ("/POST"). Block i
// is everything after the i-th terminator up to and including the next one; lines after the
// last terminator form an unended tail. Lists show one item per block, so list item i is
// always block i, whatever titles a hand-made file holds.
//
// A rewrite is atomic: the complete new content goes into the work file ("TESSELIN.WRK" in
// the same folder), is flushed to the disk and renamed over the message file. At every
// moment the message file is whole, old or new.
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
#include "platform/text_file.h"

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
};

class MessageFile {
 public:
  // The work file is "TESSELIN.WRK" in the message file's folder.
  explicit MessageFile(std::string messagePath);
  // For files that share the protocol with another terminator or work file (the upload list
  // ends its blocks with "NOTE:" lines and rewrites through its ".OLD" backup).
  MessageFile(std::string messagePath, std::string workPath, std::string terminator, std::string titleKeyword);

  const std::string& MessagePath() const { return messagePath_; }
  const std::string& WorkPath() const { return workPath_; }

  // The readers below read the message file, or, when it is missing and a work file was left
  // by a rewrite that moved it away, the work file: what the next rewrite works on.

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
  // deleted. A work file left over from an interrupted rewrite is never deleted: with the
  // message file missing it is the previous content and gets the message file's name back;
  // otherwise it is moved aside (SetAsidePath) before the rewrite goes on.
  RewriteResult RewriteBlock(int n, const MessageBlock* block) const;

  // ListTitles and RewriteBlock as the chunk reader and the text writer do them, chunk by
  // chunk: the same titles and the same bytes. RewriteBlock takes this way for files that
  // are not plain CR LF text, and when it cannot make the work file; tests and the fuzz
  // target compare the two ways.
  std::vector<std::string> ListTitlesByChunks() const;
  RewriteResult RewriteBlockByChunks(int n, const MessageBlock* block) const;

  // Where a left-over work file is moved: beside it, its extension's first letter followed
  // by the first free number from 01 to 99 ("TESSELIN.W01", "NAME.O01"); empty when all are
  // taken.
  std::string SetAsidePath() const;

  // Opens the message file, or the work file that holds its content when a rewrite was
  // cut short after moving the message file away: the file the readers above read.
  platform::OpenResult OpenForReading(platform::ChunkReader& in) const;
  // The line that ends a block ("/POST", "NOTE:" in the upload list).
  const std::string& Terminator() const { return terminator_; }

 private:
  bool IsTerminator(std::string_view chunk) const { return chunk.starts_with(terminator_); }
  // The same for a scan: a file descriptor, or -1 when there is nothing to read.
  int OpenForScan() const;
  // Scans the file for its terminator and title chunks; nothing when it cannot be opened.
  std::optional<ScanSummary> Scan(const std::function<void(const ScannedChunk&)>& found) const;
  // Creates the missing message file with the one block, through the work file.
  RewriteResult Create(const MessageBlock* block, const std::filesystem::path& workHost) const;
  // A work file left over: gives it back the message file's name or moves it aside.
  bool RecoverWorkFile() const;

  std::string messagePath_, workPath_, terminator_, titleKeyword_;
};

}  // namespace tesselin

#pragma once
// Message files: a sequence of blocks, each ended by a terminator line ("/POST"). Every
// block the program writes has exactly one title line ("SUB:"), so title i is block i.
// A block is rewritten in place through a work file ("TESSELIN.WRK") in the same folder.
// Files are streamed chunk by chunk (at most 127 bytes a chunk, as Velkarin's files are
// read); no file is held whole in memory.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
// chunks through TakeKeyword, and every other chunk after the title as a body line.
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
};

enum class RewriteResult {
  Rewritten,  // the block was replaced, inserted or deleted
  Created,    // the file did not exist and now holds the one block
  Failed,     // nothing was changed and nothing needs saying
  FileError,  // a rename, delete, read or write failed: the file has been put back as it
              // was (unless the system refused that too, when the old content is left in the
              // work file) and the caller gives the framework's error report
              // (Dialog::ReportInternalError)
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

  // The titles of all blocks in file order; empty when the file cannot be opened.
  std::vector<std::string> ListTitles() const;
  // The number of blocks, counted by their terminators; 0 when the file cannot be opened.
  int CountBlocks() const;
  // Hands every chunk of block n to the parser (for n > 0 the first is the terminator of
  // block n-1). False when the file cannot be opened or reading it fails; true otherwise,
  // also when there is no block n.
  bool ReadBlock(int n, BlockParser& parser) const;
  // Replaces block n by `block`, appends it when n is the number of blocks, or deletes block
  // n when `block` is null. A file left empty is deleted.
  RewriteResult RewriteBlock(int n, const MessageBlock* block) const;

 private:
  bool IsTerminator(std::string_view chunk) const { return chunk.starts_with(terminator_); }

  std::string messagePath_, workPath_, terminator_, titleKeyword_;
};

}  // namespace tesselin

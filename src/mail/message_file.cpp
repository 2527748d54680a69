#include "mail/message_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "platform/dos_fs.h"
#include "platform/text_file.h"

namespace tesselin {
namespace fs = std::filesystem;
using platform::ChunkReader;
using platform::Dos;
using platform::OpenResult;

namespace {

constexpr const char* kWorkFileName = "TESSELIN.WRK";

// The new message file, created on its first byte, so that a rewrite that leaves nothing
// never creates a file it would have to delete again.
class NewFileOutput : public BlockOutput {
 public:
  NewFileOutput(fs::path host, unsigned permissions) : host_(std::move(host)), permissions_(permissions) {}

  void Write(std::string_view text) override {
    if (text.empty() || CreateFailed() || WriteFailed()) return;
    if (!created_ && !Create()) return;
    if (!writer_.Write(text)) writeFailed_ = true;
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
  // Flushes to the disk and closes; false on a write error.
  bool Finish() {
    if (!created_) return !writeFailed_;
    bool ok = !writeFailed_ && writer_.Sync() && writer_.Close();
    if (!ok) writer_.Discard();
    writeFailed_ = !ok;
    return ok;
  }
  void Discard() { writer_.Discard(); }

 private:
  bool Create() {
    created_ = writer_.OpenHost(host_, platform::WriteMode::CreateNew, permissions_);
    Dos().Forget(host_.parent_path());
    createFailed_ = !created_;
    return created_;
  }

  fs::path host_;
  unsigned permissions_;
  platform::TextWriter writer_;
  bool created_ = false, createFailed_ = false, writeFailed_ = false, atLineStart_ = true;
};

// The DOS path with the file name spelt as it is on disk, so that the file that replaces it
// keeps that spelling.
std::string SpellingOnDisk(const std::string& dosPath, const fs::path& host) {
  auto [folder, name] = platform::SplitDosPath(dosPath);
  std::string onDisk = platform::DosComponent(host.filename().string());
  if (platform::HostComponent(onDisk) != host.filename().string()) return dosPath;
  return folder + onDisk;
}

// Makes the folder's entries (the new file, the renamed work file) durable before the work
// file, the only other copy of the old content, is deleted.
void SyncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string_view ChunkText(std::string_view chunk) {
  size_t end = chunk.find('\n');
  return end == std::string_view::npos ? chunk : chunk.substr(0, end);
}

void TitledBlockParser::TakeChunk(std::string_view chunk) {
  std::string_view text = ChunkText(chunk);
  if (text.starts_with("SUB:")) {
    title = text.substr(4);
    titleSeen = true;
  } else if (!TakeKeyword(text) && titleSeen) {
    bodyLines.emplace_back(text);
  }
}

MessageFile::MessageFile(std::string messagePath)
    : messagePath_(std::move(messagePath)),
      workPath_(platform::SplitDosPath(messagePath_).first + kWorkFileName),
      terminator_("/POST"),
      titleKeyword_("SUB:") {}

MessageFile::MessageFile(std::string messagePath, std::string workPath, std::string terminator, std::string titleKeyword)
    : messagePath_(std::move(messagePath)),
      workPath_(std::move(workPath)),
      terminator_(std::move(terminator)),
      titleKeyword_(std::move(titleKeyword)) {}

std::vector<std::string> MessageFile::ListTitles() const {
  std::vector<std::string> titles;
  ChunkReader in;
  if (in.Open(messagePath_) != OpenResult::Ok) return titles;
  std::string_view chunk;
  while (in.ReadChunkView(chunk)) {
    std::string_view text = ChunkText(chunk);
    if (text.starts_with(titleKeyword_)) titles.emplace_back(text.substr(titleKeyword_.size()));
  }
  return titles;
}

int MessageFile::CountBlocks() const {
  ChunkReader in;
  if (in.Open(messagePath_) != OpenResult::Ok) return 0;
  int count = 0;
  std::string_view chunk;
  while (in.ReadChunkView(chunk))
    if (IsTerminator(chunk)) ++count;
  return count;
}

bool MessageFile::ReadBlock(int n, BlockParser& parser) const {
  ChunkReader in;
  if (in.Open(messagePath_) != OpenResult::Ok) return false;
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

RewriteResult MessageFile::RewriteBlock(int n, const MessageBlock* block) const {
  if (n < 0) return RewriteResult::Failed;
  {
    ChunkReader probe;
    OpenResult opened = probe.Open(messagePath_);
    // Only a file that is not there is created; one that is there but cannot be read is
    // left alone.
    if (opened == OpenResult::Unreadable) return RewriteResult::Failed;
    if (opened == OpenResult::Missing) {
      auto host = Dos().Resolve(messagePath_);
      if (!block || !host) return RewriteResult::Failed;
      NewFileOutput out(*host, 0666);
      block->WriteTo(out);
      if (!out.Created()) return RewriteResult::Failed;
      if (out.Finish()) return RewriteResult::Created;
      Dos().Remove(messagePath_);
      return RewriteResult::FileError;
    }
  }

  auto host = Dos().Resolve(messagePath_);
  struct stat st;
  if (!host || ::stat(host->c_str(), &st) != 0) return RewriteResult::Failed;
  const std::string message = SpellingOnDisk(messagePath_, *host);
  if (!Dos().Rename(message, workPath_)) return RewriteResult::FileError;

  NewFileOutput out(*host, static_cast<unsigned>(st.st_mode & 07777));
  // Puts the previous content back under its name, as if nothing had happened.
  auto putBack = [&](RewriteResult result) {
    out.Discard();
    if (out.Created() && !Dos().Remove(message)) return RewriteResult::FileError;
    return Dos().Rename(workPath_, message) ? result : RewriteResult::FileError;
  };

  ChunkReader in;
  if (in.Open(workPath_) != OpenResult::Ok) return putBack(RewriteResult::Failed);
  auto writing = [&] { return !out.CreateFailed() && !out.WriteFailed(); };
  int i = 0;
  bool tail = false;  // lines after the last terminator: a block without its end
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
      if (block && i == n) {
        out.StartLine();
        block->WriteTo(out);
      }
      ++i;
    }
  }
  if (writing() && !in.Failed()) {
    if (block && tail && i + 1 == n) {
      // The unended block after the last terminator has a title of its own in the list;
      // end it, so that the new block comes after it.
      out.StartLine();
      out.WriteLine(terminator_);
      ++i;
    }
    if (block && i == n) {
      out.StartLine();
      block->WriteTo(out);
    }
  }
  if (out.CreateFailed()) return putBack(RewriteResult::Failed);
  if (out.WriteFailed() || in.Failed()) return putBack(RewriteResult::FileError);
  bool found = block ? n <= i : n < i || (n == i && tail);
  if (!found) return putBack(RewriteResult::Failed);  // there is no block n
  if (!out.Finish()) return putBack(RewriteResult::FileError);
  in.Close();
  SyncFolder(host->parent_path());
  if (!Dos().Remove(workPath_)) return putBack(RewriteResult::FileError);
  return RewriteResult::Rewritten;
}

}  // namespace tesselin

#include "mail/message_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>

#include "platform/dos_fs.h"
#include "platform/faults.h"
#include "platform/text_file.h"

namespace tesselin {
namespace fs = std::filesystem;
using platform::ChunkReader;
using platform::Dos;
using platform::OpenResult;

namespace {

constexpr const char* kWorkFileName = "TESSELIN.WRK";

// The new content of the message file, written into the work file. The file is created on
// its first byte, so that a rewrite that leaves nothing creates no file.
class NewFileOutput : public BlockOutput {
 public:
  NewFileOutput(fs::path host, unsigned permissions) : host_(std::move(host)), permissions_(permissions) {}
  ~NewFileOutput() override { Abandon(); }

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
    bool ok = !writeFailed_ && writer_.Sync() && writer_.Close();
    writeFailed_ = !ok;
    return ok;
  }
  // Renames the finished file over `target`, and makes that lasting.
  bool RenameOver(const fs::path& target) {
    if (platform::faults::Hit(platform::faults::Op::Rename) || std::rename(host_.c_str(), target.c_str()) != 0)
      return false;
    renamed_ = true;
    SyncFolder(target.parent_path());
    Dos().Forget(target.parent_path());
    return true;
  }
  // Removes the file unless it was renamed.
  void Abandon() {
    writer_.Discard();
    if (created_ && !renamed_) {
      ::unlink(host_.c_str());
      Dos().Forget(host_.parent_path());
    }
    created_ = false;
  }

 private:
  bool Create() {
    created_ = writer_.OpenHost(host_, platform::WriteMode::CreateNew, permissions_);
    if (created_) ::chmod(host_.c_str(), permissions_);
    Dos().Forget(host_.parent_path());
    createFailed_ = !created_;
    return created_;
  }
  static void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
  }

  fs::path host_;
  unsigned permissions_;
  platform::TextWriter writer_;
  bool created_ = false, createFailed_ = false, writeFailed_ = false, renamed_ = false, atLineStart_ = true;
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
    // editor's check then refuses, so that it is seen rather than dropped.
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

OpenResult MessageFile::OpenForReading(ChunkReader& in) const {
  OpenResult opened = in.Open(messagePath_);
  // A rewrite cut short after moving the message file away left its content in the work
  // file, which the next rewrite gives the name back: readers see what it will work on.
  if (opened == OpenResult::Missing && in.Open(workPath_) == OpenResult::Ok) return OpenResult::Ok;
  return opened;
}

std::vector<std::string> MessageFile::ListTitles() const {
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

int MessageFile::CountBlocks() const {
  ChunkReader in;
  if (OpenForReading(in) != OpenResult::Ok) return 0;
  int count = 0;
  bool titled = false;
  std::string_view chunk;
  while (in.ReadChunkView(chunk)) {
    if (IsTerminator(chunk)) {
      ++count;
      titled = false;
    } else if (chunk.starts_with(titleKeyword_)) {
      titled = true;
    }
  }
  return titled ? count + 1 : count;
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

std::string MessageFile::SetAsidePath() const {
  auto [folder, name] = platform::SplitDosPath(workPath_);
  size_t dot = name.rfind('.');
  std::string stem = name.substr(0, dot);
  char letter = dot != std::string::npos && dot + 1 < name.size() ? name[dot + 1] : 'W';
  for (int i = 1; i <= 99; ++i) {
    std::string candidate = folder + stem + "." + letter + (i < 10 ? "0" : "") + std::to_string(i);
    if (!Dos().Exists(candidate)) return candidate;
  }
  return {};
}

bool MessageFile::RecoverWorkFile() const {
  if (!Dos().Exists(workPath_)) return true;
  // Only a rewrite that moved the message file to the work file leaves it missing: the work
  // file then holds the previous content.
  if (!Dos().Exists(messagePath_)) return Dos().Rename(workPath_, messagePath_);
  std::string aside = SetAsidePath();
  return !aside.empty() && Dos().Rename(workPath_, aside);
}

RewriteResult MessageFile::RewriteBlock(int n, const MessageBlock* block) const {
  if (n < 0) return RewriteResult::Failed;
  if (!RecoverWorkFile()) return RewriteResult::FileError;
  auto workHost = Dos().Resolve(workPath_);
  if (!workHost) return RewriteResult::Failed;

  ChunkReader in;
  OpenResult opened = in.Open(messagePath_);
  // Only a file that is not there is created; one that is there but cannot be read is
  // left alone.
  if (opened == OpenResult::Unreadable) return RewriteResult::Failed;
  if (opened == OpenResult::Missing) {
    auto host = Dos().Resolve(messagePath_);
    if (!block || !host) return RewriteResult::Failed;
    NewFileOutput out(*workHost, 0666);
    block->WriteTo(out);
    if (!out.Created()) return RewriteResult::Failed;
    if (out.WriteFailed() || !out.Finish() || !out.RenameOver(*host)) return RewriteResult::FileError;
    return RewriteResult::Created;
  }

  auto host = Dos().Resolve(messagePath_);
  struct stat st;
  if (!host || ::stat(host->c_str(), &st) != 0) return RewriteResult::Failed;
  NewFileOutput out(*workHost, static_cast<unsigned>(st.st_mode & 07777));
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
    return Dos().Remove(messagePath_) ? RewriteResult::Rewritten : RewriteResult::FileError;
  }
  if (!out.Finish() || !out.RenameOver(*host)) return RewriteResult::FileError;
  return RewriteResult::Rewritten;
}

}  // namespace tesselin

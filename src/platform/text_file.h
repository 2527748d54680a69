#pragma once
// Text files as the program reads and writes them: a chunk reader that returns at most
// 127 bytes a read, ending after a line feed, with CR LF turned into LF; a writer that turns
// every LF into CR LF; and a whole-file replacement that never leaves a cut file behind.
#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/faults.h"
#include "platform/file_error.h"
#include "platform/file_stamp.h"
#include "platform/write_lock.h"

namespace tesselin::platform {

enum class OpenResult { Ok, Missing, Unreadable };

// A file opened for reading by OpenRegularFile: fd and size are set when result is Ok.
struct OpenedFile {
  OpenResult result = OpenResult::Missing;
  int fd = -1;  // blocking, closed on exec; the caller closes it
  long long size = 0;
};
// Opens a regular file for reading without waiting: a FIFO in its place is refused at once.
// Missing: nothing at the path, or a folder of the path is a file. Unreadable: something
// there that cannot be read as a file (a folder, a FIFO, a device, no permission, a path
// with a NUL byte). LastFileError says why it failed.
OpenedFile OpenRegularFile(const std::filesystem::path& hostPath);
// The bytes of an open file from its start, its offset left as it is; nothing on a read
// error (LastFileError says why).
std::optional<std::string> ReadDescriptorBytes(int fd);
// The bytes of a regular file, read without waiting; nothing when it cannot be opened as one
// or a read fails. opened (when given) tells which it was.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& hostPath, OpenResult* opened = nullptr);
// Makes the folder's entries lasting, after a rename or a new file in it (fsync); an empty
// path is the current folder.
void SyncFolder(const std::filesystem::path& folder);

class ChunkReader {
 public:
  static constexpr size_t kChunk = 127;

  ChunkReader() = default;
  ~ChunkReader();
  ChunkReader(const ChunkReader&) = delete;
  ChunkReader& operator=(const ChunkReader&) = delete;

  // Missing: nothing at the path. Unreadable: something there that cannot be read as a file
  // (a folder, a FIFO, a device, no permission, a path with a NUL byte); LastFileError says
  // which. Opening never waits: a FIFO without a writer is refused at once.
  OpenResult Open(std::string_view dosPath);
  OpenResult OpenHost(const std::filesystem::path& hostPath);
  // Reads bytes held in memory as the text of a file (a part of one read before); the
  // reader changes them (a CR LF becomes a LF) and they must outlive the reading.
  void OpenMemory(char* bytes, size_t size);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  // The file's size when it was opened.
  long long FileSize() const { return fileSize_; }

  // The next chunk, with its line feed if it has one. False at the end of the file or on a
  // read error (see Failed). A Ctrl-Z ends a text file, as it did on DOS.
  bool ReadChunk(std::string& chunk);
  // The same chunk as a view into the reader's buffer, valid until the next read: for
  // readers that only look at chunks or pass them on.
  bool ReadChunkView(std::string_view& chunk);
  // As much of the rest of the file as one buffer holds, read in text mode as the chunks
  // would give it, but without cutting it into chunks: for copying a file's rest quickly.
  bool ReadBulk(std::string& text);
  // The next non-empty line: a chunk cut at its line feed, empty chunks skipped.
  bool ReadLine(std::string& line);
  // For a caller that cuts the file itself and reads it on several threads (before any chunk
  // is read): up to size bytes from offset as they stand, fewer only at the end of the file;
  // any thread may ask. The bytes read, -1 on a read error (errno tells why).
  long long ReadRawAt(long long offset, char* into, size_t size) const;
  // Takes what ReadRawAt gave (got, and its errno) as the next bytes read, in the file's
  // order: they are hashed when asked for. False on a read error, which ends the reading.
  bool TakeRaw(const char* bytes, long long got, int error);
  // The end came from a read error, not the end of the file.
  bool Failed() const { return failed_; }
  // A Ctrl-Z ended the reading.
  bool MetEndMark() const { return metEndMark_; }
  // After a Ctrl-Z ended the reading: how many bytes of the file stand behind it (0 when the
  // Ctrl-Z was the last byte, or when no Ctrl-Z was met).
  long long BytesAfterEndMark() const { return bytesAfterEndMark_; }

  // From now on (before the first read) every byte read is hashed for a stamp, so that the
  // file need not be read a second time for it.
  void HashWhatIsRead();
  // Once the reading ended: the stamp of the file read, its identity as HashWhatIsRead found
  // it and the hash of its bytes as they were read (and of the rest of the file behind a
  // Ctrl-Z, read now); without a hash after a read error.
  FileStamp StampOfWhatWasRead();

 private:
  bool Fill();
  bool InjectedReadError();
  void EndAtMark(size_t bufferIndex);
  int fd_ = -1;
  bool failed_ = false;
  bool eof_ = false;
  long long fileSize_ = 0;
  long long consumed_ = 0;  // bytes read from the file into the buffer so far
  long long bytesAfterEndMark_ = 0;
  bool metEndMark_ = false;
  std::unique_ptr<char[]> buffer_;
  char* data_ = nullptr;  // the bytes being read: buffer_, or those of OpenMemory
  size_t pos_ = 0, end_ = 0;
  std::optional<StampHash> hash_;  // of every byte read, once asked for
  FileStamp openStamp_;
};

enum class WriteMode { Truncate, Append, CreateNew };

class TextWriter {
 public:
  TextWriter() = default;
  ~TextWriter();
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  // Writes only regular files: a FIFO, a device or a folder is refused (LastFileError says
  // why), and so is an existing file without write permission. A new file gets 0666 less
  // the umask.
  bool Open(std::string_view dosPath, WriteMode mode);
  // permissions is the mode a new file is created with, less the umask.
  bool OpenHost(const std::filesystem::path& hostPath, WriteMode mode, unsigned permissions = 0666);
  // Takes over an open descriptor of a new file, to be written from its start.
  void Adopt(int fd);
  // Writes into memory in place of a file, for a part of a file made apart from the rest
  // and written later (with WriteBytes); TakeMemory hands over what was written.
  void OpenMemory();
  std::string TakeMemory();
  int Descriptor() const { return fd_; }
  // Each "\n" becomes CR LF. Once a write failed, every later one fails too.
  bool Write(std::string_view text) {
    // Most writes are a keyword, a short value or a line end: copied here, in line, by a byte
    // loop (cheaper than a call for so few bytes).
    if (text.size() > kShortPiece || used_ >= fastEnd_) return Put(text, true);
    if (faults::Hit(faults::Op::Write)) return Fail(FileError::Kind::System, ENOSPC);
    used_ = static_cast<size_t>(CopyShort(buffer_.get() + used_, text, true) - buffer_.get());
    return true;
  }
  bool WriteLine(std::string_view text) { return Write(text) && Write("\n"); }
  // Writes the bytes as they are, without turning "\n" into CR LF.
  bool WriteBytes(std::string_view bytes);
  // From now on (before the first write) every byte written is hashed for a stamp, so that
  // the file need not be read back for it; only bytes that go through this writer count.
  void HashWhatIsWritten() {
    if (used_ == 0 && flushed_ == 0) written_.emplace();
  }
  // The hash of every byte written since HashWhatIsWritten (none when not asked or a write
  // failed); flushed bytes only, so once closed or synced, all of them.
  std::optional<StampHash> HashOfWhatWasWritten() const { return failed_ ? std::nullopt : written_; }
  // Flushes to the disk (fsync) without closing.
  bool Sync();
  bool Close();
  // Closes without writing what is still buffered.
  void Discard();
  bool IsOpen() const { return fd_ >= 0; }
  bool Failed() const { return failed_; }
  // The first failure since Open (later calls that fail set LastFileError to it again).
  const FileError& Error() const { return error_; }

 private:
  static constexpr size_t kBufferSize = 64 * 1024;
  static constexpr size_t kShortPiece = 16;
  bool Put(std::string_view text, bool translate);
  // Copies a short piece to `to`, each LF as CR LF when translating; where it ends.
  static char* CopyShort(char* to, std::string_view text, bool translate) {
    for (char c : text) {
      if (c == '\n' && translate) *to++ = '\r';
      *to++ = c;
    }
    return to;
  }
  bool Flush();
  // Hands bytes ready to go on to the file (or the memory), hashed when asked for.
  bool Emit(std::string_view bytes);
  bool Fail(FileError::Kind kind, int code);
  int fd_ = -1;
  bool inMemory_ = false;
  std::string memory_;  // what a writer into memory wrote
  bool failed_ = false;
  FileError error_;
  std::unique_ptr<char[]> buffer_;
  size_t used_ = 0;
  // Write copies a short piece itself while used_ is below this: 0 unless the file is open
  // and no write failed, else where the buffer stops having room for any short piece.
  size_t fastEnd_ = 0;
  std::optional<StampHash> written_;  // of every byte flushed, once asked for
  long long flushed_ = 0;             // bytes flushed since the file was opened
  long long handedToDisk_ = 0;        // of those, the bytes whose writing to the disk was begun
  static constexpr size_t kFastEnd = kBufferSize - 2 * kShortPiece + 1;
};

// The one writer of every file the program writes. Replaces a file as a whole: the new
// text goes to a replacement file of its own beside the old one (never a name shared by the
// folder), which Commit flushes to the disk, renames over the old one and makes lasting
// (the folder is flushed too). Until Commit succeeds the old file stays as it was; a
// replacement that is dropped or fails removes its file. The old file's mode is kept, and
// when run as root its owner and group (a new file gets 0666 less the umask), all set on the
// descriptor; a symbolic link is kept and the file it names is replaced. A file the user may
// not write, or one without any write permission, is not replaced (LastFileError:
// ReadOnly); nor is anything but a regular file (NotRegular), which is never opened, so a
// FIFO is never waited on. From Begin to Commit or Abandon the replacement holds the write
// lock of the folder (platform/write_lock.h).
//
// Where the file system allows it the replacement file has no name until Commit links it in,
// so a save that is killed leaves nothing behind. Elsewhere it is named
// ".NAME.tesselin-PID-N@HOST.tmp"; Begin removes such files of the same NAME whose process
// on this host is gone and which belong to the user (never any other file).
class FileReplacement {
 public:
  FileReplacement() = default;
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  bool Begin(std::string_view dosPath);
  bool BeginHost(const std::filesystem::path& hostPath);
  bool Write(std::string_view text) { return writer_.Write(text); }
  bool WriteLine(std::string_view text) { return writer_.WriteLine(text); }
  TextWriter& Writer() { return writer_; }
  bool Commit();
  void Abandon();
  // The file that Commit replaces: the path given, or the file its symbolic links name.
  const std::filesystem::path& Target() const { return target_; }

  // For tests: false makes Begin use a named temporary file as on a file system without
  // unnamed ones.
  static void AllowUnnamedTemporary(bool allow);

 private:
  bool OpenNamedTemporary();
  bool LinkUnnamedTemporary();
  TextWriter writer_;
  std::filesystem::path target_, temp_;
  bool unnamed_ = false;
  WriteLock lock_;
};

// The file a replacement of hostPath writes: the path itself, or, for a symbolic link, the
// file the chain of links ends at (which may not exist yet).
std::filesystem::path ReplacementTarget(const std::filesystem::path& hostPath);
// Whether the existing file at hostPath may be replaced or removed by the program: a regular
// file the user may write that has a write permission bit. False with LastFileError
// (NotRegular, ReadOnly, or the system's word); a missing file is Missing for the caller to
// tell (true is never given for it).
enum class Replaceable { Yes, Missing, No };
Replaceable CheckReplaceable(const std::filesystem::path& hostPath);

// The temporary-file name of FileReplacement for a file name, a process and a counter.
std::string TemporaryName(const std::string& fileName, long pid, unsigned counter);
// Removes the left-over temporary files of the file (see FileReplacement); returns how many.
int RemoveStaleTemporaries(const std::filesystem::path& target);
// The process's file-mode creation mask.
unsigned CurrentUmask();

}  // namespace tesselin::platform

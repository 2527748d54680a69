/*
 * Copies one file to another, unpacking it on the way when its first eight bytes are the SZDD
 * signature. CopyExpanding opens the source, reads those bytes, then hands the work to Expand or
 * CopyPlain, which both write to the same pending replacement, and commits that only after the
 * copy succeeded. Expand drives libmspack, which does its file access through the callbacks here:
 * reads go to a stdio stream, writes to the replacement's writer.
 */
#include "platform/lz_copy.h"

#include <mspack.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/dos_fs.h"
#include "platform/text_file.h"

namespace tesselin::platform {
namespace {

constexpr char kSzddMagic[8] = {'S', 'Z', 'D', 'D', '\x88', '\xF0', '\x27', '\x33'};
// Not a path: Open compares against this text to tell the decompressor's output from a file on
// disk.
constexpr char kOutputName[] = "\x01output";

// A regular file opened for reading through the one opener (a FIFO is refused, not waited on).
FILE* OpenForReading(const char* hostPath) {
  OpenedFile opened = OpenRegularFile(hostPath);
  if (opened.result != OpenResult::Ok) return nullptr;
  FILE* in = ::fdopen(opened.fd, "rb");
  // A failed fdopen leaves the descriptor with the caller, so it is closed here; after success
  // fclose closes both.
  if (!in) ::close(opened.fd);
  return in;
}

// An mspack system whose files are stdio files for reading and our writer for the output.
struct ExpandSystem {
  // Must stay the first member: libmspack passes back a pointer to base, and Open casts it to the
  // whole struct.
  mspack_system base;
  TextWriter* output;
};

// After Open exactly one pointer is set. The stream belongs to this handle and Close closes it;
// the writer is borrowed and outlives it.
struct ExpandFile {
  FILE* in = nullptr;
  TextWriter* out = nullptr;
};

mspack_file* Open(mspack_system* self, const char* name, int mode) {
  auto* system = reinterpret_cast<ExpandSystem*>(self);
  auto* file = new ExpandFile;
  if (std::strcmp(name, kOutputName) == 0 && mode == MSPACK_SYS_OPEN_WRITE) {
    file->out = system->output;
  } else if (mode == MSPACK_SYS_OPEN_READ) {
    file->in = OpenForReading(name);
    if (!file->in) {
      delete file;
      return nullptr;
    }
  } else {
    delete file;
    return nullptr;
  }
  return reinterpret_cast<mspack_file*>(file);
}

void Close(mspack_file* handle) {
  auto* file = reinterpret_cast<ExpandFile*>(handle);
  if (file->in) std::fclose(file->in);
  delete file;
}

int Read(mspack_file* handle, void* buffer, int bytes) {
  auto* file = reinterpret_cast<ExpandFile*>(handle);
  if (!file->in) return -1;
  size_t n = std::fread(buffer, 1, static_cast<size_t>(bytes), file->in);
  // A short count, or 0 at the end of the file, is a normal result; only a stream error gives -1.
  return std::ferror(file->in) ? -1 : static_cast<int>(n);
}

int Write(mspack_file* handle, void* buffer, int bytes) {
  auto* file = reinterpret_cast<ExpandFile*>(handle);
  if (!file->out) return -1;
  return file->out->WriteBytes(std::string_view(static_cast<char*>(buffer), static_cast<size_t>(bytes))) ? bytes : -1;
}

int Seek(mspack_file* handle, off_t offset, int mode) {
  auto* file = reinterpret_cast<ExpandFile*>(handle);
  if (!file->in) return -1;
  int whence = mode == MSPACK_SYS_SEEK_START ? SEEK_SET : mode == MSPACK_SYS_SEEK_CUR ? SEEK_CUR : SEEK_END;
  return fseeko(file->in, offset, whence) == 0 ? 0 : -1;
}

off_t Tell(mspack_file* handle) {
  auto* file = reinterpret_cast<ExpandFile*>(handle);
  return file->in ? ftello(file->in) : 0;
}

void Message(mspack_file*, const char*, ...) {}
void* Alloc(mspack_system*, size_t bytes) { return std::malloc(bytes); }
void Free(void* p) { std::free(p); }
// libmspack passes the source first, memmove takes the destination first.
void Copy(void* src, void* dst, size_t bytes) { std::memmove(dst, src, bytes); }

bool Expand(const std::filesystem::path& source, TextWriter& output) {
  ExpandSystem system{{Open, Close, Read, Write, Seek, Tell, Message, Alloc, Free, Copy, nullptr}, &output};
  msszdd_decompressor* d = mspack_create_szdd_decompressor(&system.base);
  if (!d) return false;
  bool ok = false;
  // Open gets this path and makes a stream of its own, separate from the one CopyExpanding
  // checked.
  if (msszddd_header* header = d->open(d, source.c_str())) {
    ok = d->extract(d, header, kOutputName) == MSPACK_ERR_OK;
    d->close(d, header);
  }
  mspack_destroy_szdd_decompressor(d);
  return ok;
}

bool CopyPlain(FILE* in, TextWriter& output) {
  char buffer[64 * 1024];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
    if (!output.WriteBytes(std::string_view(buffer, n))) return false;
  // fread returns 0 at the end and on an error alike; ferror tells them apart.
  return !std::ferror(in);
}

}  // namespace

CopyStatus CopyExpanding(std::string_view sourceDos, std::string_view destinationDos) {
  auto source = Dos().Resolve(sourceDos);
  if (!source || !Dos().IsFile(sourceDos)) return CopyStatus::SourceUnreadable;
  std::unique_ptr<FILE, int (*)(FILE*)> in(OpenForReading(source->c_str()), std::fclose);
  if (!in) return CopyStatus::SourceUnreadable;
  char magic[sizeof kSzddMagic] = {};
  // A file of 5 bytes yields 5, not 8, and so is copied plain.
  bool compressed = std::fread(magic, 1, sizeof magic, in.get()) == sizeof magic &&
                    std::memcmp(magic, kSzddMagic, sizeof magic) == 0;
  // Without this CopyPlain would lose the bytes already read.
  std::rewind(in.get());

  FileReplacement destination;
  if (!destination.Begin(destinationDos)) return CopyStatus::DestinationNotCreated;
  bool copied = compressed ? Expand(*source, destination.Writer()) : CopyPlain(in.get(), destination.Writer());
  if (!copied || !destination.Commit()) return CopyStatus::CopyFailed;
  return CopyStatus::Copied;
}

}  // namespace tesselin::platform

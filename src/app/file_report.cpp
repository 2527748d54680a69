#include "app/file_report.h"

#include <set>
#include <string>
#include <vector>

#include "areas/new_post_file.h"
#include "platform/codec.h"
#include "platform/dos_fs.h"
#include "platform/file_error.h"
#include "platform/text_findings.h"

namespace tesselin {
namespace {

// At most this many long lines of one file are named; the rest are counted.
constexpr size_t kNamedLines = 10;

enum class FileKind {
  Blocks,  // a message file: rewritten block by block, the other blocks copied as they stand
  Lines,   // a list of whole lines, written back as a whole
};

struct EntryFile {
  std::string path;
  FileKind kind;
};

std::string Text(const std::string& sjis) { return platform::Cp932ToUtf8(sjis); }

// The files in folder that match the pattern, as paths.
void AddFound(std::vector<EntryFile>& files, const std::string& folder, const std::string& pattern, FileKind kind) {
  for (const platform::FoundFile& found : platform::Dos().Find(folder + pattern))
    if (!found.isDirectory) files.push_back({folder + found.name, kind});
}

std::vector<EntryFile> FilesOf(const PatrolScript& script, const ForumEntry& entry) {
  std::vector<EntryFile> files;
  if (entry.isMail) {
    files.push_back({script.mailDir + "MAIL.NEW", FileKind::Blocks});
    files.push_back({script.mesLibDir + entry.name + ".MES", FileKind::Lines});
  } else if (entry.isBbs) {
    AddFound(files, script.patioHpDir, "BBS.*", FileKind::Blocks);
  } else if (entry.isHp || entry.isPatio) {
    files.push_back({NewPostFilePath(script, entry), FileKind::Blocks});
  } else {
    for (const char* extension : {".SYM", ".BUL", ".UPL"})
      files.push_back({script.forumDir + entry.name + extension, FileKind::Blocks});
    AddFound(files, script.forumDir, entry.name + ".M*", FileKind::Blocks);
    AddFound(files, script.scanDir, entry.name + ".L*", FileKind::Lines);
  }
  return files;
}

// Prints what is found in one file; false when there was nothing to tell.
bool ReportFile(const EntryFile& file, std::FILE* out) {
  platform::TextFindings found = platform::FindTextFindings(file.path);
  const std::string path = Text(file.path);
  if (found.opened == platform::OpenResult::Missing) return false;
  if (found.opened == platform::OpenResult::Unreadable) {
    std::fprintf(out, "  %s: cannot be read (%s): the windows show nothing of it and do not replace it\n", path.c_str(),
                 platform::Describe(platform::LastFileError()).c_str());
    return true;
  }
  bool told = false;
  if (found.readFailed) {
    std::fprintf(out, "  %s: a read error part way (%s)\n", path.c_str(),
                 platform::Describe(platform::LastFileError()).c_str());
    told = true;
  }
  if (found.endMark.HidesBytes()) {
    std::fprintf(out,
                 "  %s: line %ld: a Ctrl-Z ends the file for the reader: the %lld bytes after it are lost at the "
                 "next %s (the window asks first)\n",
                 path.c_str(), found.endMark.line, found.endMark.bytes,
                 file.kind == FileKind::Blocks ? "rewrite" : "write");
    told = true;
  }
  // A list of whole lines is written back as it was read, however long its lines.
  if (file.kind == FileKind::Lines) return told;
  for (size_t i = 0; i < found.splitLines.size() && i < kNamedLines; ++i) {
    const platform::SplitLine& split = found.splitLines[i];
    std::fprintf(out,
                 "  %s: line %ld: a line of %lld bytes, over 127: read as %ld lines, and saving its block from the "
                 "editor writes it so (the window asks first)\n",
                 path.c_str(), split.line, split.bytes, split.pieces);
  }
  if (found.splitLines.size() > kNamedLines)
    std::fprintf(out, "  %s: %zu more such lines\n", path.c_str(), found.splitLines.size() - kNamedLines);
  return told || !found.splitLines.empty();
}

}  // namespace

void ReportEntryFiles(const PatrolScript& script, std::FILE* out) {
  platform::DosFileSystem::LookupScope scope(platform::Dos());
  std::set<std::string> seen;  // the BBS boards are every BBS entry's
  std::vector<EntryFile> files;
  for (size_t i = 0; i < script.EntryCount(); ++i)
    for (EntryFile& file : FilesOf(script, *script.EntryAt(i)))
      if (seen.insert(platform::Dos().Absolute(file.path)).second) files.push_back(std::move(file));
  std::fprintf(out, "files of the entries:\n");
  size_t read = 0, told = 0;
  for (const EntryFile& file : files) {
    if (!platform::Dos().Exists(file.path)) continue;
    ++read;
    if (ReportFile(file, out)) ++told;
  }
  if (told == 0) std::fprintf(out, "  %zu file%s, nothing a rewrite would cut\n", read, read == 1 ? "" : "s");
}

}  // namespace tesselin

/*
 * Loads, edits and saves a patrol script held in memory. A load empties the model, reads the file
 * while hashing it and keeps the stamp, which later tells whether the file on disk has changed. A
 * save writes the header, global lines, entries by kind and footer into a replacement file,
 * commits it and takes a new stamp. Edits work on positions in the entry list.
 */
#include "script/patrol_script.h"

#include <algorithm>

#include "platform/codec.h"
#include "platform/dos_fs.h"
#include "script/block_writer.h"

namespace tesselin {

std::string LoadErrorText(LoadError error) {
  switch (error) {
    case LoadError::None:
      return "no error";
    case LoadError::Unreadable:
      return "the script file exists but cannot be read";
    case LoadError::ReadFailed:
      return "reading the script file failed part way";
    case LoadError::NotCreated:
      return "the script file does not exist and cannot be created";
  }
  return "unknown error";
}

platform::LogicalFont DefaultEditFont() {
  platform::LogicalFont font;
  font.charset = platform::kShiftJisCharset;
  font.pitchAndFamily = platform::kFixedPitch;
  return font;
}

PatrolScript::PatrolScript() { Reset(); }

// The header and footer lines and the file's stamp stay as they are.
void PatrolScript::Reset() {
  entries_.clear();
  modified = modeLine = bill = ctrlOn = menuOn = news = pageOn = readByNumber = clock = 0;
  newsItems.clear();
  editFont = DefaultEditFont();
}

void PatrolScript::ClearHeaderFooter() {
  headerLines.clear();
  footerLines.clear();
}

// Announcement lines add to newsItems: a second load must not double them.
void PatrolScript::ClearForLoad() {
  loadError_ = LoadError::None;
  bytesAfterEndMark_ = 0;
  endMarkLine_ = 0;
  DeleteAllEntries();
  newsItems.clear();
  ClearHeaderFooter();
  // A new arena for each load: an entry copied out earlier holds its own reference to the old one,
  // so its texts stay valid.
  arena_ = ArenaRef::Make();
}

bool PatrolScript::Load(std::vector<DroppedLine>* dropped, std::vector<ChangedLine>* changes) {
  ClearForLoad();
  // Cleared before reading, so that after a failed load there is no earlier file left to compare
  // with.
  read_.host.reset();
  auto host = platform::Dos().Resolve(ScriptPath());
  platform::ChunkReader file;
  switch (file.Open(ScriptPath())) {
    case platform::OpenResult::Missing:
      if (!MakeDefaultScript()) return false;
      // The path is resolved again here, because host was looked up before the file existed.
      StampFile();
      return true;
    case platform::OpenResult::Unreadable:
      loadError_ = LoadError::Unreadable;
      return false;
    case platform::OpenResult::Ok:
      break;
  }
  // Stamped as it is read: the file opened, and the bytes read (one reading, not two). A change
  // made while it reads shows at the save.
  file.HashWhatIsRead();
  // A second reading must hash too, since the stamp below is taken from what file has read.
  auto reopen = [this](platform::ChunkReader& again) {
    if (again.Open(ScriptPath()) != platform::OpenResult::Ok) return false;
    again.HashWhatIsRead();
    return true;
  };
  if (!ReadOpened(file, reopen, dropped, changes)) return false;
  read_ = {host, file.StampOfWhatWasRead()};
  return true;
}

bool PatrolScript::LoadFromHost(const std::filesystem::path& hostPath) {
  ClearForLoad();
  platform::ChunkReader file;
  if (file.OpenHost(hostPath) != platform::OpenResult::Ok) {
    loadError_ = LoadError::Unreadable;
    return false;
  }
  // No hashing here: read_ is left alone, so no stamp is taken from this reading.
  auto reopen = [&hostPath](platform::ChunkReader& again) {
    return again.OpenHost(hostPath) == platform::OpenResult::Ok;
  };
  return ReadOpened(file, reopen, nullptr, nullptr);
}

void PatrolScript::StampFile(const std::optional<platform::StampHash>& written) {
  read_.host = platform::Dos().Resolve(ScriptPath());
  if (!read_.host) {
    read_.stamp = {};
    return;
  }
  // The hash of the bytes just written stands for the file's when the file holds as many:
  // it is not read back.
  read_.stamp = platform::StampOf(*read_.host);
  // If 900 bytes were written but the file now holds 950, the hash is not taken over and the file
  // itself is hashed.
  if (written && read_.stamp.exists && read_.stamp.size == written->Size()) {
    read_.stamp.hashed = true;
    read_.stamp.hash = written->Value();
  } else {
    read_.stamp = platform::StampOf(*read_.host, true);
  }
}

bool PatrolScript::UnchangedOnDisk() const { return read_.UnchangedAt(ScriptPath()); }

std::future<bool> PatrolScript::UnchangedOnDiskLater() const {
  // With nothing to compare, the answer is a future that is ready at once, and no thread starts.
  const std::optional<std::filesystem::path> compared = read_.HostToCompare(ScriptPath());
  if (!compared) {
    std::promise<bool> unchanged;
    unchanged.set_value(true);
    return unchanged.get_future();
  }
  // The task holds copies of the stamp and path, so a save may replace read_ meanwhile. A future
  // from std::async waits in its destructor: dropping it early blocks until the hashing is done.
  return std::async(std::launch::async,
                    [stamp = read_.stamp, host = *compared] { return platform::ContentUnchanged(stamp, host); });
}

// Only for a script that does not exist: an existing one is never truncated.
bool PatrolScript::MakeDefaultScript() {
  platform::TextWriter created;
  if (!created.Open(ScriptPath(), platform::WriteMode::CreateNew) || !created.Close()) {
    loadError_ = LoadError::NotCreated;
    return false;
  }
  // The file on disk is still empty; these lines stand only in memory until a save.
  headerLines = {"CRT:OFF", "SCADATE:999"};
  footerLines = {"MCHK", platform::Sjis("WEEK:月:3"), "\tBILL", "WEEK:OFF", "CRT:ON", "LCUT:FIN"};
  return true;
}

bool PatrolScript::Save(const std::function<bool()>& stillWanted) {
  // Every folder is listed at most once for the whole save.
  platform::DosFileSystem::LookupScope scope(platform::Dos());
  platform::FileReplacement file;
  if (!file.Begin(ScriptPath())) return false;
  file.Writer().HashWhatIsWritten();
  if (!WriteBody(file.Writer())) {
    // The error is kept across Abandon and set again, so that the cleanup cannot hide why the
    // writing failed.
    const platform::FileError error = file.Writer().Error();
    file.Abandon();
    platform::SetLastFileError(error.kind, error.code);
    return false;
  }
  if (stillWanted && !stillWanted()) {
    file.Abandon();
    return false;
  }
  if (!file.Commit()) return false;
  // Stamped only after Commit: before it, the path still names the old file.
  StampFile(file.Writer().HashOfWhatWasWritten());
  return true;
}

bool PatrolScript::WriteContent(platform::TextWriter& out) {
  platform::DosFileSystem::LookupScope scope(platform::Dos());
  return WriteBody(out);
}

bool PatrolScript::WriteBody(platform::TextWriter& out) {
  for (const std::string& line : headerLines) out.WriteLine(line);
  out.Write("*-------\n");
  // With menuOn and readByNumber set and the others 0, the line is "MODE:MENU:ON PAGE:OFF READ:N".
  // CTRL is left out when off, and without modeLine none of the four is written.
  if (modeLine) {
    out.Write("MODE:");
    if (ctrlOn) out.Write("CTRL:ON ");
    out.Write(menuOn ? "MENU:ON " : "MENU:OFF ");
    out.Write(pageOn ? "PAGE:ON " : "PAGE:OFF ");
    out.Write(readByNumber ? "READ:N\n" : "READ:P\n");
  }
  if (bill) out.Write("@:BILL\n");
  if (clock) out.Write("@:TIME\n");
  if (news) out.Write("NEW\n");
  WriteItems(out, newsItems, "NEW:", "\n", false);
  WriteEntries(out);
  out.Write("*END----\n");
  for (const std::string& line : footerLines) out.WriteLine(line);
  // The writes above are not checked one by one; a failure among them is reported here.
  return !out.Failed();
}

// The entries grouped by kind: MAIL, BBS, HP, PATIO, then the forums.
void PatrolScript::WriteEntries(platform::TextWriter& out) {
  const EntriesByKind sorted = SortByKind(entries_);
  // A forum's list lines are refreshed from its list files before its block is written.
  for (ForumEntry* entry : sorted.listed) LoadListFiles(*entry, nullptr, mesLibDir);
  // The MAIL entry asks for no files and scans no libraries.
  for (const ForumEntry* entry : sorted.mail) WriteBlock(*entry, {}, out);
  const BlockFolders areas{patioHpDir, {}};
  // Only the first BBS entry can ask to send the board files.
  for (const ForumEntry* entry : sorted.bbs)
    WriteBlock(*entry, entry == sorted.bbs.front() ? areas : BlockFolders{}, out);
  for (const ForumEntry* entry : sorted.hp) WriteBlock(*entry, areas, out);
  for (const ForumEntry* entry : sorted.patio) WriteBlock(*entry, areas, out);
  OutgoingFiles outgoing;
  WriteForumBlocks(entries_, BlockFolders{forumDir, scanDir}, out, outgoing);
}

// A MAIL entry's changed flag does not count; only modified or another entry's flag does.
bool PatrolScript::IsModified() const {
  if (modified) return true;
  return std::any_of(entries_.begin(), entries_.end(),
                     [](const auto& entry) { return !entry->isMail && entry->changed; });
}

// The pointer stays good while entries are inserted or moved, since the list moves only the
// owners. Deleting the entry or emptying the list ends it.
ForumEntry* PatrolScript::EntryAt(size_t index) const {
  return index < entries_.size() ? entries_[index].get() : nullptr;
}

bool PatrolScript::DeleteEntryAt(size_t index) {
  if (index >= entries_.size()) return false;
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
  // Needed because the entry's own changed flag is gone with it.
  modified = 1;
  return true;
}

// Names are compared exactly; among duplicates the first in the list is returned.
ForumEntry* PatrolScript::FindEntry(std::string_view name) const {
  for (const auto& entry : entries_) {
    if (entry->name == name) return entry.get();
  }
  return nullptr;
}

size_t PatrolScript::InsertEntryAt(size_t index, std::unique_ptr<ForumEntry> entry) {
  // With 3 entries, index 9 becomes 3, and the caller gets that position back.
  index = std::min(index, entries_.size());
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(index), std::move(entry));
  return index;
}

bool PatrolScript::MoveEntry(size_t from, size_t to) {
  if (from >= entries_.size() || to >= entries_.size()) return false;
  auto first = entries_.begin();
  auto f = static_cast<std::ptrdiff_t>(from), t = static_cast<std::ptrdiff_t>(to);
  // Rotating only the span between the two positions keeps the others in order: in A B C D, moving
  // 0 to 2 gives B C A D, and moving 3 to 1 gives A D B C. Equal positions change nothing and
  // still succeed.
  if (from < to) {
    std::rotate(first + f, first + f + 1, first + t + 1);
  } else if (from > to) {
    std::rotate(first + t, first + f, first + f + 1);
  }
  return true;
}

}  // namespace tesselin

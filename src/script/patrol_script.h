#pragma once
// The script file scriptDir + id + ".DAT" in memory: the header and footer lines kept
// verbatim, the global lines, and the patrol entries in file order; the ID and the folders
// come from the table file.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_stamp.h"
#include "platform/logical_font.h"
#include "platform/text_file.h"
#include "script/forum_entry.h"
#include "script/table_folders.h"

namespace tesselin {

enum class LoadError {
  None,
  Unreadable,  // the script exists but cannot be read (a folder, no permission)
  ReadFailed,  // a read error part way through the file
  NotCreated,  // the script does not exist and could not be created
};
// A short text for the user (ASCII).
std::string LoadErrorText(LoadError error);

// Why the reader dropped a line of the script (a save would not write it again).
enum class DropReason {
  EmptyLine,
  Comment,            // a "*" line or a command ending in "\t*NOP"
  UnknownGlobalLine,  // a line before the first entry that no global rule takes
  UnknownCommand,     // a command line that no rule of its entry's kind takes
  MailCommand,        // a command line of the MAIL entry
};
struct DroppedLine {
  long lineNumber;  // 1-based line of the file
  DropReason reason;
  std::string text;  // the line (or chunk of a long line) as read
};

// A line that a save writes otherwise than it stands, beyond the dropped lines.
enum class ChangeKind {
  EndMark,           // a Ctrl-Z ends the reading here: the bytes after it are not written again
  LongLine,          // a header or footer line over 127 bytes: written again as several lines
  LongBodyLine,      // a body line over 127 bytes: each piece of 127 bytes is read as a line of its own
  LoneCr,            // a line over 127 bytes whose line ends are CR alone (not line ends to the
                     // reader): cut into pieces of 127 bytes with CR LF between them
  PieceStartsEntry,  // a piece of a long line, not its start, is read as the head line of an entry
  PieceEndsBody,     // a piece of a long line, not its start, is read as the end mark "*END"
};
struct ChangedLine {
  long lineNumber;  // 1-based line of the file (lines end with LF)
  ChangeKind kind;
  long long bytes;   // EndMark: the bytes after the Ctrl-Z; a piece: its offset in the line
                     // (from 0); the others: the line's length
  long pieces = 0;   // the pieces the line is read as (not for EndMark or a piece)
  std::string text;  // a piece: the piece as read
};

class PatrolScript : public TableFolders {
 public:
  PatrolScript();
  virtual ~PatrolScript() = default;
  PatrolScript(const PatrolScript&) = delete;
  PatrolScript& operator=(const PatrolScript&) = delete;
  // A whole script moves: a reload is read into a script of its own and taken only once it
  // has loaded.
  PatrolScript(PatrolScript&&) noexcept = default;
  PatrolScript& operator=(PatrolScript&&) noexcept = default;

  // The script file's DOS path: scriptDir + id + ".DAT".
  std::string ScriptPath() const { return scriptDir + id + ".DAT"; }

  // Reads the script file into an emptied entry list and newsItems (the other globals are
  // only set; Reset clears them); the environment fields must be set. A missing file is
  // created empty and gives the default script; an existing one that cannot be read fails
  // (LastLoadError says why) and is left as it is. When dropped is given, every line the
  // reader drops is appended to it; when changes is given, every other way in which a save
  // would change the file.
  bool Load(std::vector<DroppedLine>* dropped = nullptr, std::vector<ChangedLine>* changes = nullptr);
  LoadError LastLoadError() const { return loadError_; }
  // After Load: the bytes behind a Ctrl-Z in the middle of the file (lost on a save), and
  // the line of that Ctrl-Z; 0 when there are none.
  long long BytesAfterEndMark() const { return bytesAfterEndMark_; }
  long EndMarkLine() const { return endMarkLine_; }
  // Reads the script from a host file in place of the script file (for a copy of it kept
  // elsewhere); the script file itself is not looked at, and what UnchangedOnDisk compares
  // stays as it was.
  bool LoadFromHost(const std::filesystem::path& hostPath);
  // Writes the script file as a whole (the old file stays on any failure). stillWanted, when
  // given, is asked once the new text is written, before it replaces the file: false leaves
  // the old file as it is.
  bool Save(const std::function<bool()>& stillWanted = {});
  // Whether the script file is still the one Load read or Save wrote (its identity, size,
  // time and bytes), or holds its bytes again; true when it is another path than that one,
  // or none was read.
  bool UnchangedOnDisk() const;
  // UnchangedOnDisk begun now, on a thread of its own (a large file takes a while to hash),
  // so that a save can write its new file meanwhile.
  std::future<bool> UnchangedOnDiskLater() const;
  // Writes to out what Save would write into the script file, looking at the same files;
  // the script file itself is not touched (for checks).
  bool WriteContent(platform::TextWriter& out);

  // Clears the flags and newsItems, empties the entry list and gives the default font.
  void Reset();
  void DeleteAllEntries() { entries_.clear(); }
  void ClearHeaderFooter();
  bool IsModified() const;
  // A window wrote a prepared file (a mail, post, message, upload, board or area post). The
  // send lines of the script are made from those files when it is saved, so until then the
  // script counts as changed.
  void NotePreparedFileWritten() { modified = 1; }

  size_t EntryCount() const { return entries_.size(); }
  ForumEntry* EntryAt(size_t index) const;
  bool DeleteEntryAt(size_t index);
  ForumEntry* FindEntry(std::string_view name) const;
  // Inserts the entry at index (at the end when index is past it); returns the position.
  size_t InsertEntryAt(size_t index, std::unique_ptr<ForumEntry> entry);
  size_t AppendEntry(std::unique_ptr<ForumEntry> entry) { return InsertEntryAt(entries_.size(), std::move(entry)); }
  // Moves the entry at from to position to, keeping the order of the others.
  bool MoveEntry(size_t from, size_t to);
  bool MoveEntryUp(size_t index) { return index > 0 && MoveEntry(index, index - 1); }
  bool MoveEntryDown(size_t index) { return MoveEntry(index, index + 1); }

  int16_t modified = 0;
  int16_t modeLine = 0;
  int16_t bill = 0;
  int16_t ctrlOn = 0;
  int16_t menuOn = 0;
  int16_t news = 0;
  std::string newsItems;
  int16_t pageOn = 0;
  int16_t readByNumber = 0;
  int16_t clock = 0;
  std::vector<std::string> headerLines;
  std::vector<std::string> footerLines;
  int16_t lineLength = 0;
  platform::LogicalFont editFont;

 private:
  // The model emptied before a load: no entries, news items, header or footer, no error.
  void ClearForLoad();
  class Reader;
  bool MakeDefaultScript();
  // Reads the opened file: in parts when it is large, else (or when the parts cannot be
  // joined, after reopen opened it again from its start) in one go.
  bool ReadOpened(platform::ChunkReader& file, const std::function<bool(platform::ChunkReader&)>& reopen,
                  std::vector<DroppedLine>* dropped, std::vector<ChangedLine>* changes);
  bool Read(platform::ChunkReader& file, std::vector<DroppedLine>* dropped, std::vector<ChangedLine>* changes);
  // A read error part way: nothing of the file is kept. False.
  bool ReadFailed();
  // Hands every chunk of file to reader; the number of the line after the last.
  static long ReadLines(platform::ChunkReader& file, Reader& reader, std::vector<ChangedLine>* changes);
  // A large file is read in parts on several threads, which give what one reader would;
  // where they cannot (a Ctrl-Z, a part that does not begin in the body), it is read again
  // in one go.
  enum class PartsRead { Done, Failed, InOneGo, Again };
  PartsRead ReadInParts(platform::ChunkReader& file, std::vector<DroppedLine>* dropped,
                        std::vector<ChangedLine>* changes);
  struct Part;
  // Gives the entries of a later part what they take from the lines before it, and takes
  // them into the entry list.
  void JoinPart(Part& part, bool& weekOn, std::string& weekText, long firstLine, std::vector<DroppedLine>* dropped,
                std::vector<ChangedLine>* changes);
  // Stamps the script file as it is now; written: the hash of the bytes a save just wrote.
  void StampFile(const std::optional<platform::StampHash>& written = std::nullopt);
  bool WriteBody(platform::TextWriter& out);
  void WriteEntries(platform::TextWriter& out);

  // The texts of the entries read by the last load (each entry holds it too).
  ArenaRef arena_;
  std::vector<std::unique_ptr<ForumEntry>> entries_;
  LoadError loadError_ = LoadError::None;
  long long bytesAfterEndMark_ = 0;
  long endMarkLine_ = 0;
  // The script file as it was read or written.
  platform::StampedFile read_;  // the file as it was read or last written
};

// The editing font that Reset gives: attributes zero but Shift-JIS and fixed pitch.
platform::LogicalFont DefaultEditFont();

}  // namespace tesselin

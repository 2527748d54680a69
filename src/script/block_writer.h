#pragma once
// Turns an entry back into its block of script lines, and the helpers the block writer and
// the editing windows share: items texts, library scan lines, number lists, the tests for
// prepared files, and the meeting-room and library list files.
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_file.h"
#include "script/forum_entry.h"

namespace tesselin {

class OutgoingFiles;

// The script's folders an entry's block is written with, as Save gives them.
struct BlockFolders {
  // Where the prepared files the block asks to send are (its "@:WRI" lines): forumDir for a
  // forum, patioHpDir for an HP or PATIO entry and the first BBS entry; none for a later BBS
  // entry, which never asks.
  std::optional<std::string_view> data;
  // Where a forum's library title files are (scanDir), which date its scan lines.
  std::string_view scan;
};

// Writes the entry's block. False when a write failed (the writer's failure is sticky). A
// save of many entries passes one OutgoingFiles for all of them.
bool WriteBlock(const ForumEntry& entry, const BlockFolders& folders, platform::TextWriter& out,
                OutgoingFiles* outgoing = nullptr);

// The entries whose blocks come before the forums' (MAIL, BBS, HP, PATIO, each kind in the
// order of the list), and the forums whose list lines are made from their list files: one
// look at every entry, on several threads for a long list.
struct EntriesByKind {
  std::vector<ForumEntry*> mail, bbs, hp, patio, listed;
};
EntriesByKind SortByKind(const std::vector<std::unique_ptr<ForumEntry>>& entries);

// Writes the blocks of the forums among the entries in turn, as WriteBlock each would. A long list is
// made on several threads, in runs of entries whose blocks need nothing from the disk but
// the forum folder that outgoing searched; a run with a scan line dated from a title file
// is made here, in its turn.
bool WriteForumBlocks(const std::vector<std::unique_ptr<ForumEntry>>& entries, const BlockFolders& folders,
                      platform::TextWriter& out, OutgoingFiles& outgoing);

// One line per item of an items text: "**" when disabled, a tab, the item's prefix and
// ":", the keyword, the value and the suffix.
void WriteItems(platform::TextWriter& out, std::string_view items, std::string_view keyword, std::string_view suffix,
                bool disabled);

// The longest item an items text can hold for keyword and suffix: its line, with the tab
// (and the "**" of a disabled entry, when it may be one) in front and the line end, is read
// back in one piece (platform::ChunkReader::kChunk bytes).
size_t LongestItem(std::string_view keyword, std::string_view suffix, bool mayBeDisabled = true);

// The download request text with every group ("3:12,9,5") longer than longest split into
// groups of the same library that are not ("3:12 3:9,5" for a small longest); other items
// are kept as they stand.
std::string SplitDownloadGroups(std::string_view items, size_t longest);
// Whether SplitDownloadGroups keeps the items text as it stands: no group is longer than longest.
bool DownloadGroupsFit(std::string_view items, size_t longest);

// The library scan lines of an SCA items text ("T2-4" asks to scan libraries 2, 3, 4),
// dated from the title files in scanDir.
void WriteScanItems(const ForumEntry& entry, std::string_view scanDir, platform::TextWriter& out);
// ":" + YYMMDD of the newest title in library number's title file in scanDir, or ":999".
std::string ScanDatePart(const ForumEntry& entry, std::string_view scanDir, std::string_view number);

// The spellings of a library title file's extension, in the order they are tried:
// ".L%02d" (".L05"), ".L%d" (".L5"), and ".L%2d" with its leading blank made "_" (".L_5").
enum class TitleFileForm { TwoDigits = 2, Plain = 1, Padded = 3 };
inline constexpr TitleFileForm kTitleFileForms[] = {TitleFileForm::TwoDigits, TitleFileForm::Plain,
                                                    TitleFileForm::Padded};
std::string TitleFileExtension(long long library, TitleFileForm form);

// The decimal number at the start of text, after blanks and tabs and with an optional sign
// (0 when there are no digits); kept far from overflow.
long long LeadingNumber(std::string_view text);

// "1-4,7" -> "1,2,3,4,7"; a range wider than 100 ends the expansion.
std::string ExpandNumberList(std::string_view text);
// True when the SCA items text names library number.
bool ScaHasLibrary(std::string_view items, long number);

// True when prepared files exist in dataDir (see BlockFolders) that Velkarin is to send for
// the entry.
bool HasOutgoingFiles(const ForumEntry& entry, std::string_view dataDir);

// HasOutgoingFiles for many entries: each forum folder is searched once for the prepared
// files of all its forums, and a forum entry's answer is then a lookup. Lives for one save;
// files made after a folder was searched are not seen.
class OutgoingFiles {
 public:
  bool Has(const ForumEntry& entry, std::string_view dataDir);
  // Searches the folder now; then Has, for a forum in it, only reads what was found, and
  // several threads may ask at once.
  void Search(std::string_view dir) { ForumsWithFilesIn(dir); }

 private:
  // Folder (DOS) -> the capitalised names of the forums that have prepared files there.
  std::map<std::string, std::set<std::string>, std::less<>> forums_;
  const std::set<std::string>& ForumsWithFilesIn(std::string_view dir);
};

// True when the file can be opened for reading; appends its non-empty lines (127-byte
// chunks) to list when one is given. When continued is given too, it gets one flag per line
// appended: true for a piece that continues the line before it (a line longer than a chunk).
bool ReadTextLines(std::string_view dosPath, std::vector<std::string>* list, std::vector<bool>* continued = nullptr);

// "P@:YYMMDD" of the date of t.
std::string DateStamp(std::time_t t);
// Stamps one list line with today's date, keeping an interval of 1 to 99 days.
void StampListLine(std::string_view keyword, int16_t& flag, EntryText& line);
// Reads the entry's list files from directory into list (or none) and refreshes mesLine
// and libLine; the MAIL entry's ".MES" is only read. continued as for ReadTextLines.
void LoadListFiles(ForumEntry& entry, std::vector<std::string>* list, const std::string& directory,
                   std::vector<bool>* continued = nullptr);

}  // namespace tesselin

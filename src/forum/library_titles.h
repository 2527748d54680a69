#pragma once
// The title file of one forum library, as Velkarin leaves it after a scan: one line per file
// of the library. The user picks lines for download, marks them and searches them; the marks
// and download flags go back into the file. Byte positions of a line (from 0): the item
// number from 0 (blanks before it), the download flag "*" at 4, the user's mark "@" at 5,
// the file size from 23.
//
// Lines are read and written whole, however long: a line is Velkarin's, and cutting it into
// pieces would split it (perhaps inside a double-byte character) when it is written back.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/whole_lines.h"
#include "script/block_writer.h"

namespace tesselin {

enum class TitleRead { Ok, Missing, Failed };

// Reads every non-empty line of a text file whole (CR LF read as LF), in memory near the
// file's size. Missing: nothing at the path. Failed: something there that cannot be read (a
// FIFO, a folder, no permission), or a read error part way (lines then holds what came
// before). endMark (when given) tells of bytes hidden behind a Ctrl-Z.
TitleRead ReadWholeLines(std::string_view dosPath, std::vector<std::string>& lines,
                         platform::EndMark* endMark = nullptr);

struct TitleFile {
  std::string path;  // where it was found, and where it is written back
  TitleFileForm form = TitleFileForm::TwoDigits;
  std::vector<std::string> lines;
  platform::EndMark endMark;  // bytes behind a Ctrl-Z, which writing the lines back drops
};

// scanDir + name + ".L" + library in the given form.
std::string TitleFilePath(const std::string& scanDir, const std::string& name, long library, TitleFileForm form);
// Tries the forms in their order (".L05", ".L5", ".L_5"); the first file that opens is read.
// Missing when none opens; Failed when the one found could not be read to its end.
TitleRead LoadTitleFile(const std::string& scanDir, const std::string& name, long library, TitleFile& file);

// The item number of a line: its leading decimal number (blanks and a sign allowed before
// it). Only a line whose number is above 0 is an item.
long long TitleItemNumber(std::string_view line);
inline bool IsTitleItem(std::string_view line) { return TitleItemNumber(line) > 0; }
// The file size of a line, read from position 23; 0 for a shorter line.
long long TitleFileSize(std::string_view line);

// The download request text of a forum ("3:12,9,5 4:2"): one group per library, the items
// of one library after a comma. The first request of a window starts a group for its
// library; every later one continues it, or starts a new group of the same library where the
// group's "DOW:" line would no longer be read back in one piece ("1:1,...,40 1:41,...").
class DownloadRequests {
 public:
  DownloadRequests(long library, std::string text) : library_(library), text_(std::move(text)) {}
  void Add(long long item);
  const std::string& Text() const { return text_; }
  // At least one item was requested.
  bool Requested() const { return requested_; }

 private:
  long library_;
  std::string text_;
  bool requested_ = false;
};

// Puts the user's mark on (or off) the selected items, visiting them from the last to the
// first; lines that are not items, or too short, are left alone. Returns the indices of the
// lines that were replaced.
std::vector<int> MarkTitles(std::vector<std::string>& lines, const std::vector<int>& selected, bool mark);
// Flags the selected items for download and adds each to the requests, from the last to the
// first. Returns the indices of the lines that were replaced.
std::vector<int> RequestTitles(std::vector<std::string>& lines, const std::vector<int>& selected,
                               DownloadRequests& requests);

// Whether text occurs in line starting on a character boundary (a double-byte Shift-JIS
// character is stepped over as a unit). An empty text occurs in every non-empty line.
bool HoldsText(std::string_view line, std::string_view text);
// The indices of the lines that hold text.
std::vector<int> FindTitles(const std::vector<std::string>& lines, std::string_view text);

struct SelectionCount {
  int64_t bytes = 0;
  int files = 0;
};
SelectionCount CountSelection(const std::vector<std::string>& lines, const std::vector<int>& selected);
// Decimal with a comma every three digits from the right: 1000 -> "1,000".
std::string GroupDigits(int64_t value);

// Writes the lines back, each followed by CR LF, through a replacement file: on any failure
// the old file stays whole and the answer is false.
bool WriteTitleFile(const std::string& path, const std::vector<std::string>& lines);

// What the user did to the lines of a title file, kept so that it can be done again to the
// file as another program (Velkarin's patrol) rewrote it meanwhile: marks and download
// flags by item number, edits by the line's text before the edit.
class TitleChanges {
 public:
  // The lines at these indices of lines were just marked (or unmarked), or flagged.
  void Marked(const std::vector<std::string>& lines, const std::vector<int>& replaced, bool mark);
  void Requested(const std::vector<std::string>& lines, const std::vector<int>& replaced);
  void Edited(std::string before, std::string after);
  // Does every change again, in its order, to freshly read lines: a mark or flag goes to
  // every item of its number, an edit replaces the first line that still reads as it did
  // before the edit. Returns how many changes found no line.
  int ApplyTo(std::vector<std::string>& lines) const;
  bool Empty() const { return changes_.empty(); }

 private:
  struct Change {
    enum Kind { Mark, Unmark, Request, Edit } kind;
    long long item = 0;
    std::string before, after;
  };
  std::vector<Change> changes_;
};

}  // namespace tesselin

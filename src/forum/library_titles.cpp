/*
 * Finds one library's title file, keeps it in memory as whole lines, changes single bytes of
 * chosen lines and writes them back. The functions that mark or flag a selection work in place and
 * return the indices they touched. TitleChanges turns those indices into item numbers, so they
 * must be recorded before lines move. When the file was rewritten meanwhile, a fresh load followed
 * by TitleChanges::ApplyTo puts the same changes into the new lines.
 */
#include "forum/library_titles.h"

#include <string.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "platform/codec.h"
#include "platform/text_file.h"

namespace tesselin {
namespace {

// The selected indices from the last to the first, each once and within the lines.
std::vector<int> LastToFirst(const std::vector<int>& selected, size_t count) {
  std::vector<int> order;
  order.reserve(selected.size());
  // Indices outside the lines are dropped here, so callers may use the result as subscripts
  // unchecked.
  for (int i : selected)
    if (i >= 0 && static_cast<size_t>(i) < count) order.push_back(i);
  // std::unique removes only neighbouring repeats, so the sort must come first: {2, 5, 2, -1} with
  // 6 lines gives {5, 2}.
  std::sort(order.begin(), order.end(), std::greater<>());
  order.erase(std::unique(order.begin(), order.end()), order.end());
  return order;
}

}  // namespace

TitleRead ReadWholeLines(std::string_view dosPath, std::vector<std::string>& lines, platform::EndMark* endMark) {
  switch (platform::ReadWholeLines(dosPath, lines, endMark)) {
    case platform::LinesRead::Ok:
      return TitleRead::Ok;
    // Something there that is not a readable file (a FIFO, a folder) is not missing: it is
    // told as a file that cannot be read, and never waited on.
    case platform::LinesRead::Failed:
    case platform::LinesRead::Unreadable:
      return TitleRead::Failed;
    case platform::LinesRead::Missing:
      break;
  }
  return TitleRead::Missing;
}

std::string TitleFilePath(const std::string& scanDir, const std::string& name, long library, TitleFileForm form) {
  return scanDir + name + TitleFileExtension(library, form);
}

TitleRead LoadTitleFile(const std::string& scanDir, const std::string& name, long library, TitleFile& file) {
  // Only Missing moves on to the next form. A file that is there but fails ends the search, and
  // its path, form and partial lines are still handed over. When no form is found, the caller's
  // file stays untouched.
  for (TitleFileForm form : kTitleFileForms) {
    std::string path = TitleFilePath(scanDir, name, library, form);
    std::vector<std::string> lines;
    platform::EndMark endMark;
    // The qualifier is needed because the platform::EndMark argument would also bring
    // platform::ReadWholeLines into the lookup.
    TitleRead read = tesselin::ReadWholeLines(path, lines, &endMark);
    if (read == TitleRead::Missing) continue;
    file.path = std::move(path);
    file.form = form;
    file.lines = std::move(lines);
    file.endMark = endMark;
    return read;
  }
  return TitleRead::Missing;
}

long long TitleItemNumber(std::string_view line) { return LeadingNumber(line); }

// The length test also guards substr, which throws when the start lies beyond the end of the line.
long long TitleFileSize(std::string_view line) { return line.size() > 23 ? LeadingNumber(line.substr(23)) : 0; }

void DownloadRequests::Add(long long item) {
  const std::string number = std::to_string(item);
  // A group continues while its "DOW:" line stays within one piece of the reader; the next
  // group of the same library goes on from there.
  const size_t space = text_.rfind(' ');
  // Length of the last group only: in "3:12,9 4:2" the last space is at 6, so the group is 10 - 6
  // - 1 = 3 bytes.
  const size_t group = space == std::string::npos ? text_.size() : text_.size() - space - 1;
  // The 1 is for the comma. Until requested_ is set, the last group came with the initial text and
  // may belong to another library, so it is not continued: library 4 adding 2 and 7 to "3:12"
  // gives "3:12 4:2,7".
  if (requested_ && group + 1 + number.size() <= LongestItem("DOW:", "\n")) {
    text_ += "," + number;
    return;
  }
  if (!text_.empty()) text_ += ' ';
  text_ += std::to_string(library_) + ":" + number;
  requested_ = true;
}

std::vector<int> MarkTitles(std::vector<std::string>& lines, const std::vector<int>& selected, bool mark) {
  std::vector<int> replaced;
  for (int i : LastToFirst(selected, lines.size())) {
    std::string& line = lines[i];
    // Byte 5 must exist before it is overwritten. Skipped lines are not reported, while a line
    // that already carried the mark is.
    if (!IsTitleItem(line) || line.size() <= 5) continue;
    line[5] = mark ? '@' : ' ';
    replaced.push_back(i);
  }
  return replaced;
}

std::vector<int> RequestTitles(std::vector<std::string>& lines, const std::vector<int>& selected,
                               DownloadRequests& requests) {
  std::vector<int> replaced;
  for (int i : LastToFirst(selected, lines.size())) {
    std::string& line = lines[i];
    long long item = TitleItemNumber(line);
    if (item <= 0 || line.size() <= 4) continue;
    line[4] = '*';
    replaced.push_back(i);
    // Items arrive in descending line order, so selected lines with items 5, 9 and 12 in that
    // order are requested as "12,9,5".
    requests.Add(item);
  }
  return replaced;
}

namespace {

// Whether the byte at `at` begins a character. The byte after one that cannot lead a double-byte
// character begins one; from there every lead byte takes two bytes. So `at` begins a character
// when an even number of lead bytes runs up to it.
bool StartsCharacter(std::string_view line, size_t at) {
  // Counts back from `at`: in the bytes 83 83 41, position 1 has one lead byte before it and is a
  // trail byte, while position 2 has two and begins a character.
  size_t leads = 0;
  while (leads < at && platform::IsLeadByte(static_cast<unsigned char>(line[at - 1 - leads]))) ++leads;
  return leads % 2 == 0;
}

}  // namespace

bool HoldsText(std::string_view line, std::string_view text) {
  if (text.empty()) return !line.empty();
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  for (const char* from = begin; static_cast<size_t>(end - from) >= text.size();) {
    const void* hit = ::memmem(from, static_cast<size_t>(end - from), text.data(), text.size());
    if (!hit) return false;
    const size_t at = static_cast<size_t>(static_cast<const char*>(hit) - begin);
    if (StartsCharacter(line, at)) return true;
    // Moves on by one byte, not by the length of text, since a true match may overlap a false one:
    // searching 83 83 in 8A 83 83 83 hits at 1 inside a character, then at 2 on a boundary.
    from = begin + at + 1;
  }
  return false;
}

std::vector<int> FindTitles(const std::vector<std::string>& lines, std::string_view text) {
  std::vector<int> found;
  for (size_t i = 0; i < lines.size(); ++i)
    if (HoldsText(lines[i], text)) found.push_back(static_cast<int>(i));
  return found;
}

SelectionCount CountSelection(const std::vector<std::string>& lines, const std::vector<int>& selected) {
  SelectionCount count;
  for (int i : selected) {
    // Stale indices are skipped, but a repeated index counts each time, as repeats are not merged
    // here.
    if (i < 0 || static_cast<size_t>(i) >= lines.size()) continue;
    ++count.files;
    count.bytes += TitleFileSize(lines[i]);
  }
  return count;
}

std::string GroupDigits(int64_t value) {
  std::string digits = std::to_string(value);
  std::string sign;
  // The sign is taken off so that it does not count as a digit; otherwise -100 would become
  // "-,100".
  if (!digits.empty() && digits[0] == '-') {
    sign = "-";
    digits.erase(0, 1);
  }
  std::string grouped;
  size_t head = digits.size() % 3;
  grouped.append(digits, 0, head);
  for (size_t at = head; at < digits.size(); at += 3) {
    // A digit count divisible by three leaves head at 0 and grouped empty, so no comma leads:
    // 123456 gives "123,456", and 1000 has head 1 and gives "1,000".
    if (!grouped.empty()) grouped += ',';
    grouped.append(digits, at, 3);
  }
  return sign + grouped;
}

bool WriteTitleFile(const std::string& path, const std::vector<std::string>& lines) {
  platform::FileReplacement file;
  if (!file.Begin(path)) return false;
  // Commit is reached only after every line was written; a failed line returns without it.
  for (const std::string& line : lines)
    if (!file.WriteLine(line)) return false;
  return file.Commit();
}

void TitleChanges::Marked(const std::vector<std::string>& lines, const std::vector<int>& replaced, bool mark) {
  // Only the item number is kept, because the indices may mean other lines once the file is read
  // again.
  for (int i : replaced) changes_.push_back({mark ? Change::Mark : Change::Unmark, TitleItemNumber(lines[i]), {}, {}});
}

void TitleChanges::Requested(const std::vector<std::string>& lines, const std::vector<int>& replaced) {
  for (int i : replaced) changes_.push_back({Change::Request, TitleItemNumber(lines[i]), {}, {}});
}

void TitleChanges::Edited(std::string before, std::string after) {
  changes_.push_back({Change::Edit, 0, std::move(before), std::move(after)});
}

int TitleChanges::ApplyTo(std::vector<std::string>& lines) const {
  int lost = 0;
  // Order matters because an edit is found by its whole earlier text: if a line was marked and
  // then edited, that text contains the "@", which the replayed mark must put there first.
  for (const Change& change : changes_) {
    bool found = false;
    if (change.kind == Change::Edit) {
      auto line = std::find(lines.begin(), lines.end(), change.before);
      if (line != lines.end()) {
        *line = change.after;
        found = true;
      }
    } else {
      const size_t at = change.kind == Change::Request ? 4 : 5;
      const char put = change.kind == Change::Request ? '*' : change.kind == Change::Mark ? '@' : ' ';
      // No stop at the first match, since several lines may carry the number. Lines too short for
      // the byte do not count as found.
      for (std::string& line : lines) {
        if (line.size() <= at || TitleItemNumber(line) != change.item) continue;
        line[at] = put;
        found = true;
      }
    }
    if (!found) ++lost;
  }
  return lost;
}

}  // namespace tesselin

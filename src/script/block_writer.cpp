/*
 * Writes script entries as blocks of keyword lines and works out what those lines need: files
 * waiting in a folder, dates of scan lines, expanded number lists. WriteBlock picks a layout by
 * the entry's kind flags, and the layouts pass item texts through WriteItems. WriteForumBlocks has
 * a WorkCrew write runs of entries to memory, then puts them out in entry order; its tasks share
 * one OutgoingFiles, whose search must be done before they start. LoadListFiles renews an entry's
 * MES and LIB lines, which the forum layout copies as they stand.
 */
#include "script/block_writer.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <span>

#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/dos_fs.h"
#include "platform/work_crew.h"
#include "script/parts.h"

namespace tesselin {
namespace {

using platform::TextWriter;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The value of the leading digits (0 when there are none), kept far from overflow.
long long LeadingValue(std::string_view text) {
  // Once the value reaches 1,000,000,000,000 further digits are passed over, so it never exceeds
  // 9,999,999,999,999 and callers can add to it or negate it without overflow.
  long long value = 0;
  for (char c : text) {
    if (!IsDigit(c)) break;
    value = value < 1'000'000'000'000LL ? value * 10 + (c - '0') : value;
  }
  return value;
}

size_t LeadingDigits(std::string_view text) {
  size_t n = 0;
  while (n < text.size() && IsDigit(text[n])) ++n;
  return n;
}

// Splits an items text at blanks and tabs; empty items are skipped.
template <typename Fn>
void ForEachItem(std::string_view items, Fn&& fn) {
  // An item handed to fn has at least one character, so the callbacks read item[0] without a check
  // of their own.
  size_t at = 0;
  while (at < items.size()) {
    if (IsBlank(items[at])) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < items.size() && !IsBlank(items[end])) ++end;
    fn(items.substr(at, end - at));
    at = end;
  }
}

void LineStart(TextWriter& out, bool disabled) {
  if (disabled) out.Write("**");
}

// Writes head and text as one line, without putting them together first.
void WriteLineOf(TextWriter& out, std::string_view head, std::string_view text) {
  out.Write(head);
  out.Write(text);
  out.Write("\n");
}

void WriteWeekLine(const ForumEntry& entry, TextWriter& out, bool end) {
  // Days of a mode other than week days are kept under the "*" keyword when longer than two
  // characters. The opening and closing calls make the same choice from the same fields, so they
  // always pair up as long as the entry does not change between them.
  bool disabled = entry.IsDisabled();
  if (entry.patrolMode == kPatrolWeekDays) {
    LineStart(out, disabled);
    WriteLineOf(out, end ? "WEEK:OUT" : "WEEK:", end ? "" : entry.weekDays);
  } else if (entry.weekDays.size() > 2) {
    LineStart(out, disabled);
    WriteLineOf(out, end ? "*WEEK:OUT" : "*WEEK:", end ? "" : entry.weekDays);
  }
}

std::string_view HeadPrefix(const ForumEntry& entry) {
  // Mail is tested before the mode, so a mail entry gets "TT:" even when its mode is kPatrolOnce.
  if (entry.isMail || entry.patrolMode == kPatrolPaused) return "TT:";
  if (entry.patrolMode == kPatrolOnce) return "T:";
  return "";
}

void WriteFlagLine(TextWriter& out, bool disabled, int16_t flag, std::string_view keyword) {
  if (!flag) return;
  LineStart(out, disabled);
  out.Write("\t");
  out.Write(keyword);
  out.Write("\n");
}

// The head line (its kind's keyword, then the name) and the label line.
void WriteHeadAndLabel(const ForumEntry& entry, TextWriter& out, std::string_view keyword, std::string_view name) {
  bool disabled = entry.IsDisabled();
  LineStart(out, disabled);
  out.Write(HeadPrefix(entry));
  out.Write(keyword);
  WriteLineOf(out, "", name);
  LineStart(out, disabled);
  WriteLineOf(out, "*/", entry.label);
}

void WriteOutgoingMark(const ForumEntry& entry, const BlockFolders& folders, TextWriter& out, OutgoingFiles* outgoing) {
  if (!folders.data) return;
  // With an OutgoingFiles the folder is searched once and the answer looked up; without one each
  // call searches the disk again. Both lead to the same bare "@:WRI" line.
  if (outgoing ? outgoing->Has(entry, *folders.data) : HasOutgoingFiles(entry, *folders.data))
    WriteFlagLine(out, entry.IsDisabled(), 1, "@:WRI");
}

void WriteForumLayout(const ForumEntry& entry, const BlockFolders& folders, TextWriter& out, OutgoingFiles* outgoing) {
  bool d = entry.IsDisabled();
  // A name that starts with 'F' stands without a keyword: "FABC" is written as "FABC", but "ABC"
  // as "FORUM:ABC". A mail entry ends after its label line.
  WriteHeadAndLabel(entry, out, entry.name.starts_with('F') ? "" : "FORUM:", entry.name);
  if (entry.isMail) return;
  LineStart(out, d);
  WriteLineOf(out, "\t", entry.mesLine);
  WriteFlagLine(out, d, entry.annOn, "ANN");
  WriteItems(out, entry.annItems, "ANN:", "\n", d);
  WriteFlagLine(out, d, entry.bulOn, "BUL");
  WriteItems(out, entry.bulItems, "BUL:", "\n", d);
  WriteItems(out, entry.rcItems, "RC:", "\n", d);
  WriteItems(out, entry.rtnItems, "RTN:", "\n", d);
  WriteItems(out, entry.mdnItems, "MDN:", ":BPL\n", d);
  WriteItems(out, entry.mdItems, "MD:", ":BPL\n", d);
  WriteItems(out, entry.rdItems, "RD:", "\n", d);
  LineStart(out, d);
  WriteLineOf(out, "\t", entry.libLine);
  WriteScanItems(entry, folders.scan, out);
  // A download line must fit in one reader chunk. The test comes first so that texts which fit,
  // the usual case, are written without building a second string; SplitDownloadGroups would only
  // return a copy of them.
  const size_t longest = LongestItem("DOW:", "\n");
  if (DownloadGroupsFit(entry.dowItems, longest)) {
    WriteItems(out, entry.dowItems, "DOW:", "\n", d);
  } else {
    WriteItems(out, SplitDownloadGroups(entry.dowItems, longest), "DOW:", "\n", d);
  }
  WriteOutgoingMark(entry, folders, out, outgoing);
}

void WriteBbsLayout(const ForumEntry& entry, const BlockFolders& folders, TextWriter& out, OutgoingFiles* outgoing) {
  // The entry's item fields are shared by all kinds and change their keyword with the layout:
  // annItems is "ANN:" for a forum, "SCANEW:" here and "@:WRI:" for HP and PATIO. A change to a
  // field's use has to be checked in each layout.
  bool d = entry.IsDisabled();
  WriteHeadAndLabel(entry, out, "BBS", "");
  WriteItems(out, entry.annItems, "SCANEW:", "\n", d);
  WriteItems(out, entry.bulItems, "SCAID:", "\n", d);
  WriteItems(out, entry.rcItems, "SCAKEY:", "\n", d);
  WriteItems(out, entry.rtnItems, "SCA:", "\n", d);
  WriteItems(out, entry.mdnItems, "REA:", "\n", d);
  WriteItems(out, entry.rdItems, "DEL:", "\n", d);
  WriteOutgoingMark(entry, folders, out, outgoing);
}

void WriteNewPostMark(const ForumEntry& entry, const BlockFolders& folders, TextWriter& out) {
  // For these kinds annItems names a single file, so HasOutgoingFiles asks for just that file and
  // the shared folder search is not needed.
  if (folders.data && HasOutgoingFiles(entry, *folders.data))
    WriteItems(out, entry.annItems, "@:WRI:", "\n", entry.IsDisabled());
}

void WriteHpLayout(const ForumEntry& entry, const BlockFolders& folders, TextWriter& out) {
  // The on/off flags are reused like the item fields: mesOn gives "TITLNEW" here but "MRE" for
  // PATIO, and libOn gives "REANEW" here but "RTN:1" there.
  bool d = entry.IsDisabled();
  WriteHeadAndLabel(entry, out, "HP:", entry.name);
  WriteItems(out, entry.rtnItems, "OPME:", "\n", d);
  WriteItems(out, entry.rdItems, "DEL:", "\n", d);
  WriteFlagLine(out, d, entry.mesOn, "TITLNEW");
  WriteFlagLine(out, d, entry.libOn, "REANEW");
  WriteFlagLine(out, d, entry.annOn, "GUE");
  WriteNewPostMark(entry, folders, out);
}

void WritePatioLayout(const ForumEntry& entry, const BlockFolders& folders, TextWriter& out) {
  bool d = entry.IsDisabled();
  WriteHeadAndLabel(entry, out, "PATIO:", entry.name);
  WriteItems(out, entry.rdItems, "DEL:1:", "\n", d);
  WriteItems(out, entry.rcItems, "RC:1:", "\n", d);
  WriteFlagLine(out, d, entry.libOn, "RTN:1");
  WriteFlagLine(out, d, entry.mesOn, "MRE");
  WriteFlagLine(out, d, entry.annOn, "GUE");
  WriteNewPostMark(entry, folders, out);
}

// An item's prefix ("@", "P@:960301", "^@") as it is written: lead (the "P@:" of a dated
// one) and rest, then the value behind it.
struct ItemPrefix {
  std::string_view lead;
  std::string_view rest;
  std::string_view value;
};

// The prefix of an item, or nothing when it has none.
std::optional<ItemPrefix> SplitPrefix(std::string_view item) {
  // "P@:960301:5" splits into lead "P@:", rest "960301" and value "5": the search for the colon
  // starts at offset 3 to pass the one in the lead. "^@:12" has an empty lead, rest "^@" and value
  // "12". An item with a prefix character but no such colon counts as having no prefix and is
  // written whole.
  bool prefixed = item[0] == '@' || (item.size() > 1 && item[1] == '@') || item[0] == 'L';
  if (!prefixed) return std::nullopt;
  if (item[0] == 'P') {
    size_t colon = item.size() > 3 ? item.find(':', 3) : std::string_view::npos;
    if (colon == std::string_view::npos) return std::nullopt;
    return ItemPrefix{"P@:", item.substr(3, colon - 3), item.substr(colon + 1)};
  }
  size_t colon = item.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  return ItemPrefix{"", item.substr(0, colon), item.substr(colon + 1)};
}

bool ReadsAsNumberAbove0(std::string_view line) {
  // Only spaces are skipped here; a line that starts with a tab does not count as a title line.
  size_t at = line.find_first_not_of(' ');
  return at != std::string_view::npos && LeadingValue(line.substr(at)) > 0;
}

// ":" + YYMMDD from offset 15 of the first title line (a line whose leading number is above
// 0); ":999" when there is none or that line is too short to hold the date; empty when the
// file cannot be opened.
std::string TitleFileDate(std::string_view dosPath) {
  platform::ChunkReader reader;
  if (reader.Open(dosPath) != platform::OpenResult::Ok) return {};
  std::string line;
  while (reader.ReadLine(line)) {
    if (!ReadsAsNumberAbove0(line)) continue;
    // Offset 22 is the last one read, so 23 characters are needed. Offsets 17 and 20 hold
    // separators: "96/03/01" from offset 15 gives ":960301". Only the first title line is looked
    // at; when it is too short, later ones are not tried.
    if (line.size() < 23) break;
    return std::string(":") + line[15] + line[16] + line[18] + line[19] + line[21] + line[22];
  }
  return ":999";
}

}  // namespace

void WriteItems(TextWriter& out, std::string_view items, std::string_view keyword, std::string_view suffix,
                bool disabled) {
  // The keyword goes between an item's prefix and its value: "^@:12" with "SCA:" becomes a tab and
  // "^@:SCA:12". SplitPrefix drops the colon after the prefix, so it is written again here. An
  // empty items text writes nothing.
  ForEachItem(items, [&](std::string_view item) {
    LineStart(out, disabled);
    out.Write("\t");
    std::string_view value = item;
    if (auto prefix = SplitPrefix(item)) {
      out.Write(prefix->lead);
      out.Write(prefix->rest);
      out.Write(":");
      value = prefix->value;
    }
    out.Write(keyword);
    out.Write(value);
    out.Write(suffix);
  });
}

size_t LongestItem(std::string_view keyword, std::string_view suffix, bool mayBeDisabled) {
  if (suffix.ends_with('\n')) suffix.remove_suffix(1);
  // Counts what surrounds an item in its line: "**" if it may be disabled, the tab, keyword,
  // suffix and one last byte. For "DOW:" with a plain line feed and a disabled entry that is 2 + 1
  // + 4 + 0 + 1 = 8, leaving kChunk - 8. When these alone fill a chunk the result is 0 rather than
  // a wrapped size_t.
  const size_t around = (mayBeDisabled ? 2 : 0) + 1 + keyword.size() + suffix.size() + 1;
  return platform::ChunkReader::kChunk > around ? platform::ChunkReader::kChunk - around : 0;
}

namespace {

// "3:12,9,5": a library number, ":" and item numbers separated by commas.
bool IsDownloadGroup(std::string_view item) {
  size_t colon = LeadingDigits(item);
  if (colon == 0 || colon >= item.size() || item[colon] != ':') return false;
  std::string_view numbers = item.substr(colon + 1);
  // "3:,5", "3:5," and "3:5,,6" are refused, so AppendSplitGroup finds a number on both sides of
  // each comma and never writes an empty one.
  if (numbers.empty() || !IsDigit(numbers.front()) || !IsDigit(numbers.back())) return false;
  return std::all_of(numbers.begin(), numbers.end(), [](char c) { return IsDigit(c) || c == ','; }) &&
         numbers.find(",,") == std::string_view::npos;
}

void AppendSplitGroup(std::string& out, std::string_view group, size_t longest) {
  // Repeats the library in front of each piece. "3:12,9,5" with longest 6 grows "3:12" to "3:12,9"
  // (6 characters), then "5" no longer fits, which gives "3:12,9 3:5". A number that is too long
  // even by itself still gets a piece of its own, so no number is lost.
  const std::string_view library = group.substr(0, group.find(':') + 1);
  std::string_view numbers = group.substr(library.size());
  std::string current;
  while (!numbers.empty()) {
    std::string_view number = numbers.substr(0, numbers.find(','));
    // The last number has no comma behind it, hence the limit to what is left.
    numbers.remove_prefix(std::min(numbers.size(), number.size() + 1));
    if (!current.empty() && current.size() + 1 + number.size() <= longest) {
      current.append(",").append(number);
      continue;
    }
    if (!current.empty()) out.append(out.empty() ? "" : " ").append(current);
    current.assign(library).append(number);
  }
  // A group holds at least one number, so the last piece is never empty here.
  out.append(out.empty() ? "" : " ").append(current);
}

}  // namespace

bool DownloadGroupsFit(std::string_view items, size_t longest) {
  bool fits = true;
  // An overlong item that is not a download group counts as fitting, because there is no place
  // where it could be split.
  ForEachItem(items, [&](std::string_view item) { fits = fits && (item.size() <= longest || !IsDownloadGroup(item)); });
  return fits;
}

std::string SplitDownloadGroups(std::string_view items, size_t longest) {
  if (DownloadGroupsFit(items, longest)) return std::string(items);
  std::string out;
  ForEachItem(items, [&](std::string_view item) {
    // Other items are copied whole and in order. Once anything is split, items are parted by one
    // space each, whatever blanks or tabs stood between them before.
    if (item.size() > longest && IsDownloadGroup(item)) return AppendSplitGroup(out, item, longest);
    out.append(out.empty() ? "" : " ").append(item);
  });
  return out;
}

std::string ScanDatePart(const ForumEntry& entry, std::string_view scanDir, std::string_view number) {
  // The folder and the name are joined as they are, so scanDir must end with its separator.
  const std::string stem = std::string(scanDir) + entry.name;
  long long n = LeadingValue(number);
  for (TitleFileForm form : kTitleFileForms) {
    std::string date = TitleFileDate(stem + TitleFileExtension(n, form));
    // An empty date means only that this spelling of the file could not be opened, so the next is
    // tried. The first file that opens decides, even if it yields ":999".
    if (!date.empty()) return date;
  }
  return ":999";
}

std::string TitleFileExtension(long long library, TitleFileForm form) {
  char ext[32];
  switch (form) {
    case TitleFileForm::TwoDigits:
      // Library 3 gives ".L03" here, ".L3" in the plain form and ".L_3" in the padded one; from 10
      // on the three forms are the same.
      std::snprintf(ext, sizeof ext, ".L%02lld", library);
      break;
    case TitleFileForm::Plain:
      std::snprintf(ext, sizeof ext, ".L%lld", library);
      break;
    case TitleFileForm::Padded:
      std::snprintf(ext, sizeof ext, ".L%2lld", library);
      // A width of two pads by one blank at most, and that blank can only stand right after the
      // 'L'.
      if (ext[2] == ' ') ext[2] = '_';
      break;
  }
  return ext;
}

void WriteScanItems(const ForumEntry& entry, std::string_view scanDir, TextWriter& out) {
  bool d = entry.IsDisabled();
  ForEachItem(entry.scaItems, [&](std::string_view item) {
    if (item[0] != 'T' && item[0] != 't') {
      WriteItems(out, item, "SCA:", "\n", d);
      return;
    }
    // "T1-3,7" expands to "1,2,3,7" and gives four lines, each dated from its own library's title
    // file. Text from a colon on is dropped.
    std::string expanded = ExpandNumberList(item.substr(1));
    std::string_view list = std::string_view(expanded).substr(0, expanded.find(':'));
    while (!list.empty()) {
      std::string_view number = list.substr(0, LeadingDigits(list));
      // One character more than the number is taken off even when the number is empty, so the list
      // shrinks on each pass and the loop ends.
      list.remove_prefix(std::min(list.size(), number.size() + 1));
      if (number.empty()) continue;  // no library number: nothing to scan
      LineStart(out, d);
      out.Write("\t^@:SCA:");
      out.Write(number);
      WriteLineOf(out, "", ScanDatePart(entry, scanDir, number));
    }
  });
}

bool WriteBlock(const ForumEntry& entry, const BlockFolders& folders, TextWriter& out, OutgoingFiles* outgoing) {
  out.Write("*-------\n");
  // The MAIL entry never takes days from the file and gets no closing week line, so it
  // gets no opening one either: an unclosed "WEEK:" would put every later entry on days.
  if (!entry.isMail) WriteWeekLine(entry, out, false);
  // The kinds are tested in this order, so the first flag that is set wins. A mail entry has no
  // branch of its own: without another kind's flag it reaches the forum layout, which stops after
  // the label.
  if (entry.isHp) {
    WriteHpLayout(entry, folders, out);
  } else if (entry.isPatio) {
    WritePatioLayout(entry, folders, out);
  } else if (entry.isBbs) {
    WriteBbsLayout(entry, folders, out, outgoing);
  } else {
    WriteForumLayout(entry, folders, out, outgoing);
  }
  if (!entry.isMail) WriteWeekLine(entry, out, true);
  return !out.Failed();
}

namespace {

// Whether the forum's block reads a title file: a scan item "T..." dates its lines from them.
bool ScansByTitleFiles(const ForumEntry& entry) {
  // WriteForumBlocks asks this to keep such runs out of the crew; their title files are then read
  // by the thread that writes the output.
  bool reads = false;
  ForEachItem(entry.scaItems, [&](std::string_view item) { reads = reads || item[0] == 'T' || item[0] == 't'; });
  return reads;
}

}  // namespace

namespace {

void SortInto(std::span<const std::unique_ptr<ForumEntry>> entries, EntriesByKind& sorted) {
  for (const auto& held : entries) {
    // The lists hold plain pointers into entries that the caller owns, so they are valid only as
    // long as those entries live. An entry goes into the list of each kind flag it has.
    ForumEntry& entry = *held;
    if (entry.isMail) sorted.mail.push_back(&entry);
    if (entry.isBbs) sorted.bbs.push_back(&entry);
    if (entry.isHp) sorted.hp.push_back(&entry);
    if (entry.isPatio) sorted.patio.push_back(&entry);
    // A forum with both mesOn and libOn set is left out of the listed ones; one flag alone does
    // not keep it out.
    if (entry.IsForum() && !(entry.mesOn && entry.libOn)) sorted.listed.push_back(&entry);
  }
}

}  // namespace

EntriesByKind SortByKind(const std::vector<std::unique_ptr<ForumEntry>>& entries) {
  const PartSizes sizes = Parts();
  const size_t threads = sizes.Threads();
  EntriesByKind sorted;
  // A short list is sorted on this thread, where handing out the work would gain little.
  if (threads < 2 || entries.size() < sizes.runEntries * sizes.runsFrom) {
    SortInto(entries, sorted);
    return sorted;
  }
  // One slice per task, so the tasks write to separate objects and need no lock. The crew lives in
  // an inner block because the slices may be read only when its work is over.
  std::vector<EntriesByKind> slices(threads);
  {
    platform::WorkCrew crew(threads);
    for (size_t k = 0; k < threads; ++k) {
      // The slices meet without gap or overlap even when the division leaves a rest: 10 entries on
      // 4 threads give 0-2, 2-5, 5-7 and 7-10, each end excluded.
      const size_t begin = entries.size() * k / threads, end = entries.size() * (k + 1) / threads;
      crew.Hand(
          [&entries, &slices, k, begin, end] { SortInto(std::span(entries).subspan(begin, end - begin), slices[k]); });
    }
  }
  auto append = [](std::vector<ForumEntry*>& to, const std::vector<ForumEntry*>& from) {
    to.insert(to.end(), from.begin(), from.end());
  };
  // Joined in slice order, the lists keep the order of the entries, just as sorting on one thread
  // does.
  for (const EntriesByKind& slice : slices) {
    append(sorted.mail, slice.mail);
    append(sorted.bbs, slice.bbs);
    append(sorted.hp, slice.hp);
    append(sorted.patio, slice.patio);
    append(sorted.listed, slice.listed);
  }
  return sorted;
}

bool WriteForumBlocks(const std::vector<std::unique_ptr<ForumEntry>>& entries, const BlockFolders& folders,
                      TextWriter& out, OutgoingFiles& outgoing) {
  const PartSizes sizes = Parts();
  const size_t runEntries = sizes.runEntries;
  const size_t threads = sizes.Threads();
  // Rounded up, so a shorter last run is counted: 25 entries in runs of 10 make 3 runs, the last
  // with 5. runEntries must not be 0.
  const size_t runs = (entries.size() + runEntries - 1) / runEntries;
  auto run = [&](size_t r) {
    return std::span(entries).subspan(r * runEntries, std::min(runEntries, entries.size() - r * runEntries));
  };
  auto write = [&](size_t r, TextWriter& to) {
    for (const auto& entry : run(r))
      if (entry->IsForum()) WriteBlock(*entry, folders, to, &outgoing);
  };
  if (threads < 2 || runs < sizes.runsFrom) {
    for (size_t r = 0; r < runs; ++r) write(r, out);
    return !out.Failed();
  }
  // Must come before the crew starts: ForumsWithFilesIn adds to its map without a lock, so the
  // tasks may only look up a folder that is already there.
  if (folders.data) outgoing.Search(*folders.data);
  // What the crew made of each run; none for a run with a scan line dated from a title file.
  std::vector<std::optional<std::string>> made(runs);
  // Declared after made, run and write, so it is destroyed before them. Tasks still at work when a
  // failed output ends the loop early then keep valid references.
  platform::WorkCrew crew(threads);
  size_t handed = 0;
  for (size_t r = 0; r < runs && !out.Failed(); ++r) {
    // Only so many runs ahead of the one written wait in memory.
    for (; handed < runs && handed < r + threads + 2; ++handed) {
      // handed is copied, because the loop moves it on while the task runs. Each task fills just
      // its own slot, and made is never resized, so the pointer stays good. With 4 threads, runs 0
      // to 5 are handed out before run 0 is awaited.
      crew.Hand([&run, &write, handed, into = &made[handed]] {
        auto blocks = run(handed);
        if (std::any_of(blocks.begin(), blocks.end(),
                        [](const auto& entry) { return entry->IsForum() && ScansByTitleFiles(*entry); }))
          return;
        TextWriter memory;
        memory.OpenMemory();
        write(handed, memory);
        *into = memory.TakeMemory();
      });
    }
    // Runs are handed over in order from 0, so a run's number is also its task's number. The slot
    // may be read only after this wait.
    crew.WaitFor(r);
    if (made[r]) {
      out.WriteBytes(*made[r]);
      // Frees the text at once; otherwise the memory held would grow with the whole script.
      made[r].reset();
    } else {
      write(r, out);
    }
  }
  return !out.Failed();
}

long long LeadingNumber(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && IsBlank(text[at])) ++at;
  // A single sign is accepted after the blanks: " -12a" gives -12, "+7" gives 7, and a sign
  // without digits gives 0.
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  long long value = LeadingValue(text.substr(at));
  return negative ? -value : value;
}

std::string ExpandNumberList(std::string_view text) {
  std::string result;
  std::string_view rest = text;
  while (!rest.empty()) {
    // Text that does not begin with a digit, such as "^@", comes back unchanged.
    if (!IsDigit(rest[0])) {
      result += rest;
      break;
    }
    if (!result.empty()) result += ',';
    size_t digits = LeadingDigits(rest);
    long long a = LeadingValue(rest);
    result += rest.substr(0, digits);
    rest.remove_prefix(digits);
    if (rest.starts_with(',')) {
      rest.remove_prefix(1);
      continue;
    }
    if (!rest.starts_with('-')) break;
    rest.remove_prefix(1);
    long long b = LeadingValue(rest);
    // A range whose end lies more than 100 above its start is cut off with everything behind it:
    // "1-200,5" gives "1". This keeps a mistyped end from producing a huge list.
    if (b > a + 100) break;
    // Only the numbers in between are added; the end is still in rest and is taken on the next
    // pass. So "1-3" becomes "1,2,3", and a falling range such as "5-3" becomes just "5,3".
    for (long long k = a + 1; k < b; ++k) {
      result.push_back(',');
      result.append(std::to_string(k));
    }
  }
  return result;
}

bool ScaHasLibrary(std::string_view items, long number) {
  bool found = false;
  ForEachItem(items, [&](std::string_view item) {
    if (found) return;
    if (item[0] == 'T' || item[0] == 't') item.remove_prefix(1);
    size_t colon = item.find(':');
    // In "3:12" only the 3 is a library, so the item numbers behind the colon are cut off before
    // the search. "T1-3" is searched as 1, 2 and 3.
    if (colon != std::string_view::npos && colon + 1 < item.size() && IsDigit(item[colon + 1])) {
      item = item.substr(0, colon);
    }
    std::string expanded = ExpandNumberList(item);
    std::string_view parts = expanded;
    while (!found) {
      size_t comma = parts.find(',');
      std::string_view part = parts.substr(0, comma);
      // Only a part that is a number names a library ("^@" of a scan line never does).
      if (!part.empty() && IsDigit(part[0]) && LeadingValue(part) == number) found = true;
      if (comma == std::string_view::npos) break;
      parts.remove_prefix(comma + 1);
    }
  });
  return found;
}

namespace {

// Whether an extension (capitals) is one of a forum's prepared files: SYM, BUL, UPL, M<room>.
bool IsOutgoingExtension(std::string_view extension) {
  if (extension == "SYM" || extension == "BUL" || extension == "UPL") return true;
  // "M12" counts, a bare "M" does not.
  return extension.size() > 1 && extension[0] == 'M' && IsDigit(extension[1]);
}

// One search of the forum folder for NAME.SYM, NAME.BUL, NAME.UPL and NAME.M<room>.
bool ForumHasOutgoingFiles(const ForumEntry& entry, std::string_view dir) {
  // The name comes from the script: only files of this forum count, whatever it holds.
  const std::string stem = platform::AnsiUpper(entry.name) + ".";
  for (const platform::FoundFile& found : platform::Dos().Find(std::string(dir) + entry.name + ".*")) {
    std::string name = platform::AnsiUpper(found.name);
    // The stem ends with the dot, so "ABCD.SYM" does not count for a forum named "ABC", and the
    // extension starts right at the stem's length.
    if (found.isRegular && name.starts_with(stem) && IsOutgoingExtension(std::string_view(name).substr(stem.size())))
      return true;
  }
  return false;
}

bool BbsHasOutgoingFiles(std::string_view dir) {
  for (const platform::FoundFile& found : platform::Dos().Find(std::string(dir) + "BBS.*")) {
    size_t dot = found.name.find('.');
    if (found.isRegular && dot != std::string::npos && dot + 1 < found.name.size() && IsDigit(found.name[dot + 1])) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool HasOutgoingFiles(const ForumEntry& entry, std::string_view dataDir) {
  if (entry.isMail) return false;
  if (entry.isBbs) return BbsHasOutgoingFiles(dataDir);
  if (entry.isHp || entry.isPatio)
    return !entry.annItems.empty() && platform::Dos().IsFile(std::string(dataDir) + entry.annItems);
  return ForumHasOutgoingFiles(entry, dataDir);
}

bool OutgoingFiles::Has(const ForumEntry& entry, std::string_view dataDir) {
  if (!entry.IsForum()) return HasOutgoingFiles(entry, dataDir);
  const std::set<std::string>& forums = ForumsWithFilesIn(dataDir);
  // An empty set answers at once, without putting the name into capitals.
  return !forums.empty() && forums.contains(platform::AnsiUpper(entry.name));
}

const std::set<std::string>& OutgoingFiles::ForumsWithFilesIn(std::string_view dir) {
  auto known = forums_.find(dir);
  if (known != forums_.end()) return known->second;
  // The set is stored before the search, so a folder without such files is remembered as empty and
  // not searched again.
  std::set<std::string>& forums = forums_[std::string(dir)];
  // Extensions are ASCII in either spelling, so the host name can be judged as it is.
  auto outgoing = [](std::string_view hostName) {
    size_t dot = hostName.rfind('.');
    return dot != std::string_view::npos && IsOutgoingExtension(platform::AnsiUpper(hostName.substr(dot + 1)));
  };
  for (const platform::FoundFile& found : platform::Dos().Find(std::string(dir) + "*.*", outgoing)) {
    if (!found.isRegular) continue;
    std::string name = platform::AnsiUpper(found.name);
    // The forum's name is what stands before the last dot: "ABC.M12" and "ABC.SYM" both add "ABC"
    // once.
    forums.insert(name.substr(0, name.rfind('.')));
  }
  return forums;
}

bool ReadTextLines(std::string_view dosPath, std::vector<std::string>* list, std::vector<bool>* continued) {
  platform::ChunkReader reader;
  if (reader.Open(dosPath) != platform::OpenResult::Ok) return false;
  // Without a list the call only tells whether the file can be opened.
  if (!list) return true;
  std::string_view chunk;
  bool inLongLine = false;  // the chunk before ended without a line feed
  while (reader.ReadChunkView(chunk)) {
    bool ends = chunk.ends_with('\n');
    if (ends) chunk.remove_suffix(1);
    // Empty lines are skipped, and lines are added behind what the list already holds. A flag is
    // pushed just when a line is, which keeps continued in step with the lines added here.
    if (!chunk.empty()) {
      list->emplace_back(chunk);
      if (continued) continued->push_back(inLongLine);
    }
    // Set for empty chunks too: a line feed that arrives alone after a full chunk adds no item but
    // still ends the long line.
    inLongLine = !ends;
  }
  return true;
}

std::string DateStamp(std::time_t t) {
  platform::Date date = platform::LocalDate(t);
  // Gives two digits for 1900 to 2099: 1996 becomes 96, and 2001 becomes 101, then 1, written
  // "01".
  int year = date.year - 1900;
  if (year >= 100) year -= 100;
  char text[32];
  std::snprintf(text, sizeof text, "P@:%02d%02d%02d", year, date.month, date.day);
  return text;
}

void StampListLine(std::string_view keyword, int16_t& flag, EntryText& line) {
  long long n = 0;
  // The count behind the slash survives a new stamp only while the flag is on: "P@:960301/14:MES"
  // keeps 14 and gets today's date. With the flag off, or a count outside 1 to 99, it becomes 7.
  if (flag && !line.empty()) {
    size_t slash = line.find('/');
    if (slash != std::string::npos && slash + 1 < line.size() && IsDigit(line[slash + 1])) {
      n = LeadingValue(line.substr(slash + 1));
    }
  }
  if (n < 1 || n > 99) n = 7;
  flag = 1;
  line = DateStamp(platform::Now()) + "/" + std::to_string(n) + ":" + std::string(keyword);
}

namespace {

void RefreshListLine(std::string_view keyword, int16_t& flag, EntryText& line, const std::string& file,
                     std::vector<std::string>* list, std::vector<bool>* continued) {
  // Without a readable file the line is stamped with today and switched on. With one, a line that
  // is already on stays untouched, and one that is off is only given a new date.
  if (!ReadTextLines(file, list, continued)) {
    StampListLine(keyword, flag, line);
    return;
  }
  if (flag) return;
  std::time_t written = platform::Dos().LastWriteTime(file).value_or(platform::Now());
  // The date lies a week after the file's last write: a file written on 1 March 1996 gives
  // "P@:960308/7:MES". The flag stays off.
  line = DateStamp(written + 7 * 24 * 60 * 60) + "/7:" + std::string(keyword);
}

}  // namespace

void LoadListFiles(ForumEntry& entry, std::vector<std::string>* list, const std::string& directory,
                   std::vector<bool>* continued) {
  // directory must end with its separator, as the name is appended directly.
  const std::string base = directory + entry.name;
  if (entry.isMail) {
    ReadTextLines(base + ".MES", list, continued);
    return;
  }
  // Both calls add to the same list, so the MES lines come before the LIB lines.
  RefreshListLine("MES", entry.mesOn, entry.mesLine, base + ".MES", list, continued);
  RefreshListLine("LIB", entry.libOn, entry.libLine, base + ".LIB", list, continued);
}

}  // namespace tesselin

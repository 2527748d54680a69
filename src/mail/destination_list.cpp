/*
 * Builds and splits destination lines, keeps lists of them in order, and reads, writes and merges
 * the file that holds them. The lines stay whole strings throughout; they are split only where
 * number and note are needed apart. SortDestinations, SortedPosition and MergeDestinationChanges
 * all rest on the one order of DestinationBefore, and the position search works only on a list
 * already in that order. The remaining functions word the messages shown when reading or saving
 * meets trouble.
 */
#include "mail/destination_list.h"

#include <algorithm>

#include "messages/rewrite_check.h"
#include "platform/codec.h"
#include "platform/text_file.h"
#include "script/forum_entry.h"
#include "script/patrol_script.h"

namespace tesselin {

using platform::Sjis;

std::string PadDestinationNumber(std::string_view number) {
  std::string padded(number);
  // A 5-byte number gets 15 spaces. One of exactly 20 bytes takes the other branch and gets one
  // space, as a longer one does, so a blank separates number and note at any length.
  if (padded.size() < kDestinationNumberWidth)
    padded.resize(kDestinationNumberWidth, ' ');
  else
    padded += ' ';
  return padded;
}

std::string DestinationLine(std::string_view number, std::string_view note) {
  return PadDestinationNumber(number) + std::string(note);
}

Destination SplitDestinationLine(std::string_view line) {
  // Blanks and tabs lie below 0x40, so neither is ever the second byte of a double-byte
  // character.
  size_t end = line.find_first_of(" \t");
  if (end == std::string_view::npos) return {std::string(line), ""};
  // The whole run of blanks is skipped, so the padding does not reach the note: "123", 17 spaces
  // and "Bob" give "123" and "Bob". Blanks typed at the start of a note are lost the same way, and
  // a line that begins with a blank gives an empty number.
  size_t note = line.find_first_not_of(" \t", end);
  return {std::string(line.substr(0, end)), note == std::string_view::npos ? "" : std::string(line.substr(note))};
}

std::optional<std::string> RefuseDestinationNumber(std::string_view number) {
  if (number.empty()) return Sjis("番号が入力されていません");
  if (number.find_first_of(" \t") != std::string_view::npos)
    return Sjis("番号に空白やタブは使えません\n番号はそこで切れてしまいます");
  return std::nullopt;
}

bool DestinationBefore(std::string_view a, std::string_view b) {
  std::string upperA = platform::AnsiUpper(a), upperB = platform::AnsiUpper(b);
  // "abc" and "ABC" share one upper-case key, so the byte comparison further down decides and puts
  // "ABC" first (0x41 before 0x61). Without that second step they would count as equal although
  // their texts differ.
  if (upperA != upperB)
    return std::lexicographical_compare(upperA.begin(), upperA.end(), upperB.begin(), upperB.end(), [](char x, char y) {
      // char may be signed; without the cast a double-byte lead byte such as 0x82 would be
      // negative and sort before the ASCII letters.
      return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}

void SortDestinations(std::vector<std::string>& lines) {
  // A pair orders by its upper-case key, then by the bytes; std::string compares its bytes
  // unsigned, as DestinationBefore does. Lines equal in both are the same text.
  std::vector<std::pair<std::string, std::string>> keyed;
  keyed.reserve(lines.size());
  for (std::string& line : lines) {
    // The key is made while line still holds its text; the next statement moves the text out.
    std::string key = platform::AnsiUpper(line);
    keyed.emplace_back(std::move(key), std::move(line));
  }
  std::sort(keyed.begin(), keyed.end());
  for (size_t i = 0; i < lines.size(); ++i) lines[i] = std::move(keyed[i].second);
}

size_t SortedPosition(const std::vector<std::string>& sorted, std::string_view line) {
  // For "b" in {"a", "b", "c"} the result is 2, behind the equal line; a line that belongs last
  // gives the list's size, which is a valid place to insert.
  auto place = std::upper_bound(sorted.begin(), sorted.end(), line,
                                [](std::string_view l, const std::string& item) { return DestinationBefore(l, item); });
  return static_cast<size_t>(place - sorted.begin());
}

size_t AddSorted(std::vector<std::string>& sorted, std::string line) {
  // The place must be found before the insertion, which moves the text out of line.
  size_t at = SortedPosition(sorted, line);
  sorted.insert(sorted.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
  return at;
}

std::string DestinationFilePath(const PatrolScript& script, const ForumEntry& entry) {
  // The parts are joined without a separator, so mesLibDir has to end with its own.
  return script.mesLibDir + entry.name + ".MES";
}

std::vector<std::string> ReadDestinationFile(const std::string& path) {
  std::vector<std::string> lines;
  // The outcome is dropped here, so an unreadable file and an empty one look alike; a caller that
  // must tell them apart uses the other overload.
  ReadDestinationFile(path, lines, nullptr);
  return lines;
}

platform::LinesRead ReadDestinationFile(const std::string& path, std::vector<std::string>& lines,
                                        platform::EndMark* endMark) {
  // Lines are kept whole, so that a save writes back the lines it read, not their pieces.
  return platform::ReadWholeLines(path, lines, endMark);
}

bool WriteDestinationFile(const std::string& path, const std::vector<std::string>& lines) {
  platform::FileReplacement out;
  if (!out.Begin(path)) return false;
  for (const std::string& line : lines)
    if (!out.WriteLine(line)) return false;  // the replacement removes its file
  // The commit comes only after each line was written, so an early return above leaves the old
  // file in place.
  return out.Commit();
}

std::vector<std::string> MergeDestinationChanges(std::vector<std::string> lines, const std::vector<std::string>& added,
                                                 const std::vector<std::string>& removed) {
  // The file's order need not be the list's order, and AddSorted searches correctly only in a
  // sorted list.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const std::string& a, const std::string& b) { return DestinationBefore(a, b); });
  // Removals come before additions. If a line is in both lists and no longer in the file, nothing
  // is removed and it is then added; the other way round it would be added and taken out again. A
  // line the file holds twice loses one copy for each entry in removed.
  for (const std::string& line : removed)
    if (auto at = std::find(lines.begin(), lines.end(), line); at != lines.end()) lines.erase(at);
  for (const std::string& line : added) AddSorted(lines, line);
  return lines;
}

std::string DestinationsChangedQuestion(const std::string& path) {
  return Sjis("宛先リスト ") + path +
         Sjis(
             " は、このウィンドウで読んだ後で他のプログラムが変更しています。\n"
             "読み直して、ここでの追加・変更・削除をそこに行いますか？\n"
             "「いいえ」で閉じると、宛先の変更は保存しません。");
}

std::string DestinationWriteFailedMessage(const std::string& path) {
  return path + Sjis(" に書き込めません\n宛先は保存されていません");
}

std::string DestinationWriteFailedCaption() { return Sjis("宛先の保存"); }

std::string DestinationUnreadableMessage(const std::string& path) {
  return path + Sjis(" が読めません\n宛先を変えても、このファイルには保存しません");
}

std::string DestinationNotReplacedMessage(const std::string& path) {
  return path + Sjis(" が読めないため、宛先は保存されていません\n保存すると、読めなかった宛先が失われます");
}

std::string DestinationEndMarkQuestion(const std::string& path, const platform::EndMark& endMark) {
  return EndMarkLossText(path, endMark) + Sjis("このまま保存しますか？");
}

}  // namespace tesselin

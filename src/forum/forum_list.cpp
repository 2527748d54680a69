/*
 * Turns the raw lines of the list files into numbered items, and an items text into the numbers it
 * names. NumberListLines carries one section state from line to line, so its input must be in file
 * order. NamedNumbers keeps no state between items and returns numbers in text order, duplicates
 * included.
 */
#include "forum/forum_list.h"

#include "platform/codec.h"
#include "script/block_writer.h"

namespace tesselin {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

struct SectionWords {
  std::string head = platform::Sjis("番号");
  std::string rooms = platform::Sjis("未読");
  std::string libraries = platform::Sjis("登録済");
};

}  // namespace

std::vector<ForumListItem> NumberListLines(const std::vector<std::string>& lines, const std::vector<bool>& continued) {
  static const SectionWords words;
  std::vector<ForumListItem> items(lines.size());
  ListSection section = ListSection::None;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // Skipped before the section is looked at, so a continuation piece can neither open nor end
    // one.
    if (i < continued.size() && continued[i]) continue;  // the rest of a long line is no item
    if (section == ListSection::None) {
      if (!line.starts_with(words.head)) continue;
      if (line.find(words.rooms) != std::string::npos)
        section = ListSection::Rooms;
      else if (line.find(words.libraries) != std::string::npos)
        section = ListSection::Libraries;
      continue;
    }
    long long number = LeadingNumber(line);
    if (number == 0) {
      section = ListSection::None;
      continue;
    }
    // A negative number leaves the item None but keeps the section open, unlike 0.
    if (number > 0) items[i] = {section, number};
  }
  return items;
}

std::vector<long long> NamedNumbers(std::string_view items) {
  std::vector<long long> numbers;
  size_t at = 0;
  while (at < items.size()) {
    if (IsBlank(items[at])) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < items.size() && !IsBlank(items[end])) ++end;
    std::string_view token = items.substr(at, end - at);
    at = end;
    // For "R1-3,7:5" this keeps "R1-3,7"; the digit search then leaves "1-3,7" to expand. Without
    // a colon the whole token stays.
    token = token.substr(0, token.find(':'));
    size_t digit = 0;
    while (digit < token.size() && !IsDigit(token[digit])) ++digit;
    token.remove_prefix(digit);
    if (token.empty()) continue;
    std::string expanded = ExpandNumberList(token);
    std::string_view parts = expanded;
    while (true) {
      size_t comma = parts.find(',');
      numbers.push_back(LeadingNumber(parts.substr(0, comma)));
      // The last piece has no comma and must leave here, because npos + 1 would wrap to 0 and the
      // loop would never end.
      if (comma == std::string_view::npos) break;
      parts.remove_prefix(comma + 1);
    }
  }
  return numbers;
}

}  // namespace tesselin

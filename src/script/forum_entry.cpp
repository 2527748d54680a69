#include "script/forum_entry.h"

#include <algorithm>

#include "platform/codec.h"


namespace tesselin {
namespace {

bool EndsKeyword(std::string_view line, size_t end) {
  return end == line.size() || line[end] == ' ' || line[end] == '\t' || line[end] == ':';
}

enum class Action { SetFlag, StoreItem, StoreItemBeforeBpl, StoreListLine };

struct Rule {
  std::string_view keyword;
  Action action;
  int16_t ForumEntry::*flag = nullptr;
  std::string ForumEntry::*slot = nullptr;
};

using E = ForumEntry;
constexpr Rule kForumRules[] = {
    {":MES", Action::StoreListLine, &E::mesOn, &E::mesLine},
    {":LIB", Action::StoreListLine, &E::libOn, &E::libLine},
    {"ANN:", Action::StoreItem, nullptr, &E::annItems},
    {"ANN", Action::SetFlag, &E::annOn},
    {"BUL:", Action::StoreItem, nullptr, &E::bulItems},
    {"BUL", Action::SetFlag, &E::bulOn},
    {"RC:", Action::StoreItem, nullptr, &E::rcItems},
    {"RTN:", Action::StoreItem, nullptr, &E::rtnItems},
    {"MDN:", Action::StoreItemBeforeBpl, nullptr, &E::mdnItems},
    {"MD:", Action::StoreItemBeforeBpl, nullptr, &E::mdItems},
    {"RD:", Action::StoreItem, nullptr, &E::rdItems},
    {"SCA:", Action::StoreItem, nullptr, &E::scaItems},
    {"DOW:", Action::StoreItem, nullptr, &E::dowItems},
};
constexpr Rule kHpRules[] = {
    {"TITLNEW", Action::SetFlag, &E::mesOn},
    {"REANEW", Action::SetFlag, &E::libOn},
    {"GUE", Action::SetFlag, &E::annOn},
    {"OPME:", Action::StoreItem, nullptr, &E::rtnItems},
    {"DEL:", Action::StoreItem, nullptr, &E::rdItems},
};
constexpr Rule kPatioRules[] = {
    {"GUE", Action::SetFlag, &E::annOn},
    {"DEL:1:", Action::StoreItem, nullptr, &E::rdItems},
    {"MRE", Action::SetFlag, &E::mesOn},
    {"RC:1:", Action::StoreItem, nullptr, &E::rcItems},
    {"RTN:1", Action::SetFlag, &E::libOn},
};
constexpr Rule kBbsRules[] = {
    {"SCANEW:", Action::StoreItem, nullptr, &E::annItems},
    {"SCAID:", Action::StoreItem, nullptr, &E::bulItems},
    {"SCAKEY:", Action::StoreItem, nullptr, &E::rcItems},
    {"SCA:", Action::StoreItem, nullptr, &E::rtnItems},
    {"REA:", Action::StoreItem, nullptr, &E::mdnItems},
    {"DEL:", Action::StoreItem, nullptr, &E::rdItems},
};

// Whether the rule's keyword stands at pos, a place where a command can begin. A meeting-room
// or library list line begins with a date stamp and holds ":MES" or ":LIB" (followed by
// nothing, a blank, a tab or a ":"), so its keyword stands right after a ":" of such a line.
inline bool KeywordAt(std::string_view line, size_t pos, const Rule& rule) {
  std::string_view keyword = rule.keyword;
  const bool listLine = rule.action == Action::StoreListLine;
  if (listLine) keyword.remove_prefix(1);
  if (line[pos] != keyword.front()) return false;
  if (listLine && (pos == 0 || !line.starts_with("P@:"))) return false;
  if (line.compare(pos, keyword.size(), keyword) != 0) return false;
  return keyword.back() == ':' || EndsKeyword(line, pos + keyword.size());
}

// Whether the line holds "\t*NOP", which makes a command line a comment.
bool HasNop(std::string_view line) {
  for (size_t tab = line.find('\t'); tab != std::string_view::npos; tab = line.find('\t', tab + 1))
    if (line.compare(tab + 1, 4, "*NOP") == 0) return true;
  return false;
}

// Every keyword begins with a capital letter (after the ":" of a list line's), so that only
// the places where one stands need to be tried.
template <size_t N>
constexpr bool KeywordsBeginWithCapitals(const Rule (&rules)[N]) {
  for (const Rule& rule : rules) {
    char first = rule.keyword[rule.action == Action::StoreListLine ? 1 : 0];
    if (first < 'A' || first > 'Z') return false;
  }
  return true;
}
static_assert(KeywordsBeginWithCapitals(kForumRules) && KeywordsBeginWithCapitals(kHpRules) &&
              KeywordsBeginWithCapitals(kPatioRules) && KeywordsBeginWithCapitals(kBbsRules));

void AppendItem(std::string& slot, std::string item) {
  if (item.empty()) return;
  if (!slot.empty()) slot += ' ';
  slot += item;
}

// The rule whose keyword stands leftmost in the line (the first of the table where several
// stand at one place), found in one pass over the places where a command can begin.
template <size_t N>
CommandFate ApplyRules(ForumEntry& entry, std::string_view line, const Rule (&rules)[N]) {
  const Rule* best = nullptr;
  size_t bestAt = 0;
  for (size_t pos = 0; pos < line.size() && !best;) {
    if (line[pos] >= 'A' && line[pos] <= 'Z') {
      for (const Rule& rule : rules) {
        if (KeywordAt(line, pos, rule)) {
          best = &rule;
          bestAt = pos;
          break;
        }
      }
    }
    size_t colon = line.find(':', pos);
    if (colon == std::string_view::npos) break;
    pos = colon + 1;
  }
  if (!best) return CommandFate::NotTaken;
  std::string_view before = line.substr(0, bestAt);
  std::string_view after = line.substr(std::min(line.size(), bestAt + best->keyword.size()));
  switch (best->action) {
    case Action::SetFlag:
      entry.*best->flag = 1;
      break;
    case Action::StoreListLine:
      entry.*best->flag = 1;
      entry.*best->slot = std::string(line);
      break;
    case Action::StoreItemBeforeBpl:
      after = after.substr(0, after.find(":BPL"));
      [[fallthrough]];
    case Action::StoreItem:
      AppendItem(entry.*best->slot, std::string(before) + std::string(after));
      break;
  }
  return CommandFate::Taken;
}

}  // namespace

size_t FindCommandKeyword(std::string_view line, std::string_view keyword) {
  if (keyword.empty()) return std::string_view::npos;
  bool needsEnd = keyword.back() != ':';
  size_t at = 0;
  while (true) {
    if (line.substr(at).starts_with(keyword) && (!needsEnd || EndsKeyword(line, at + keyword.size()))) return at;
    size_t colon = line.find(':', at);
    if (colon == std::string_view::npos) return std::string_view::npos;
    at = colon + 1;
  }
}

CommandFate ForumEntry::ParseCommandLine(std::string_view line) {
  if (line.starts_with('*') || HasNop(line)) return CommandFate::Comment;
  if (!isMail) {
    // The writer makes these again from the prepared files on disk.
    if (line.starts_with("@:WRI") && EndsKeyword(line, 5)) return CommandFate::Regenerated;
  }
  if (isHp) return ApplyRules(*this, line, kHpRules);
  if (isPatio) return ApplyRules(*this, line, kPatioRules);
  if (isBbs) return ApplyRules(*this, line, kBbsRules);
  if (isMail) return CommandFate::MailCommand;
  return ApplyRules(*this, line, kForumRules);
}

void ForumEntry::DeriveNewPostFile() {
  size_t cut = name.find_first_of(": \t");
  annItems = (cut == std::string::npos ? std::string() : name.substr(cut + 1)) + ".NEW";
}

void PatrolStateText(int16_t mode, const std::string* days, std::string& result) {
  switch (mode) {
    case kPatrolDaily:
      result = platform::Sjis("毎日巡回");
      break;
    case kPatrolOnce:
      result = platform::Sjis("１回だけ巡回");
      break;
    case kPatrolPaused:
      result = platform::Sjis("休止中");
      break;
    case kPatrolWeekDays:
      result = days ? days->substr(0, days->find(':')) : platform::Sjis("？");
      result += platform::Sjis(" 曜日に巡回");
      break;
    default:
      break;
  }
}

}  // namespace tesselin

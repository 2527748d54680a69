#include "script/forum_entry.h"

#include <algorithm>
#include <cstdint>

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
  EntryText ForumEntry::*slot = nullptr;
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
    {"GUE", Action::SetFlag, &E::annOn},   {"DEL:1:", Action::StoreItem, nullptr, &E::rdItems},
    {"MRE", Action::SetFlag, &E::mesOn},   {"RC:1:", Action::StoreItem, nullptr, &E::rcItems},
    {"RTN:1", Action::SetFlag, &E::libOn},
};
constexpr Rule kBbsRules[] = {
    {"SCANEW:", Action::StoreItem, nullptr, &E::annItems}, {"SCAID:", Action::StoreItem, nullptr, &E::bulItems},
    {"SCAKEY:", Action::StoreItem, nullptr, &E::rcItems},  {"SCA:", Action::StoreItem, nullptr, &E::rtnItems},
    {"REA:", Action::StoreItem, nullptr, &E::mdnItems},    {"DEL:", Action::StoreItem, nullptr, &E::rdItems},
};

// The letter a rule's keyword begins with where it stands in a line (after the ":" of a list
// line's).
constexpr char FirstLetter(const Rule& rule) { return rule.keyword[rule.action == Action::StoreListLine ? 1 : 0]; }

// Every keyword begins with a capital letter, so that only the places where one stands need
// to be tried.
template <size_t N>
constexpr bool KeywordsBeginWithCapitals(const Rule (&rules)[N]) {
  for (const Rule& rule : rules) {
    if (FirstLetter(rule) < 'A' || FirstLetter(rule) > 'Z') return false;
  }
  return true;
}
static_assert(KeywordsBeginWithCapitals(kForumRules) && KeywordsBeginWithCapitals(kHpRules) &&
              KeywordsBeginWithCapitals(kPatioRules) && KeywordsBeginWithCapitals(kBbsRules));

// A table's rules by the letter their keyword begins with, each letter's in table order: at
// a place only the rules of its letter are tried.
template <size_t N>
struct RulesByLetter {
  uint32_t letters = 0;  // bit L - 'A': some keyword begins with L
  uint8_t count[26] = {};
  uint8_t rule[26][N] = {};
};

template <size_t N>
constexpr RulesByLetter<N> SortByLetter(const Rule (&rules)[N]) {
  RulesByLetter<N> index;
  for (size_t i = 0; i < N; ++i) {
    const int letter = FirstLetter(rules[i]) - 'A';
    index.letters |= 1u << letter;
    index.rule[letter][index.count[letter]++] = static_cast<uint8_t>(i);
  }
  return index;
}

// Whether the bytes at text are the keyword's; in line: keywords are a few bytes long, too few
// for a library call to pay.
inline bool SameBytes(const char* text, std::string_view keyword) {
  for (size_t i = 0; i < keyword.size(); ++i)
    if (text[i] != keyword[i]) return false;
  return true;
}

// Whether the rule's keyword stands at pos, a place where a command can begin and where the
// keyword's first letter stands. A meeting-room or library list line begins with a date
// stamp and holds ":MES" or ":LIB" (followed by nothing, a blank, a tab or a ":"), so its
// keyword stands right after a ":" of such a line.
inline bool KeywordAt(std::string_view line, size_t pos, const Rule& rule) {
  std::string_view keyword = rule.keyword;
  if (rule.action == Action::StoreListLine) {
    if (pos == 0 || !line.starts_with("P@:")) return false;
    keyword.remove_prefix(1);
  }
  if (line.size() - pos < keyword.size() || !SameBytes(line.data() + pos, keyword)) return false;
  return keyword.back() == ':' || EndsKeyword(line, pos + keyword.size());
}

// Whether the line holds "\t*NOP", which makes a command line a comment.
bool HasNop(std::string_view line) {
  constexpr std::string_view kNop = "\t*NOP";
  for (size_t tab = line.find('\t'); tab != std::string_view::npos && tab + kNop.size() <= line.size();
       tab = line.find('\t', tab + 1))
    if (SameBytes(line.data() + tab, kNop)) return true;
  return false;
}

// The place after the next ":" from pos on, or past the line's end when there is none. A
// plain loop: the colons of a command line stand a few bytes apart, too close for memchr to pay.
inline size_t AfterNextColon(std::string_view line, size_t pos) {
  while (pos < line.size() && line[pos] != ':') ++pos;
  return pos + 1;
}

// Adds before + after as one item, a blank between it and the items already there.
inline void AppendItem(TextArena* arena, EntryText& slot, std::string_view before, std::string_view after) {
  if (before.empty() && after.empty()) return;
  if (slot.empty()) {  // the usual first item
    slot.AssignIn(arena, before, after);
    return;
  }
  slot.AppendIn(arena, " ", before);
  slot.AppendIn(arena, after);
}

// The rule whose keyword stands leftmost in the line (the first of the table where several
// stand at one place), found in one pass over the places where a command can begin.
template <const auto& rules>
CommandFate ApplyRules(ForumEntry& entry, std::string_view line) {
  static constexpr auto byLetter = SortByLetter(rules);
  const Rule* best = nullptr;
  size_t bestAt = 0;
  for (size_t pos = 0; pos < line.size(); pos = AfterNextColon(line, pos)) {
    const unsigned letter = static_cast<unsigned char>(line[pos]) - 'A';
    if (letter >= 26 || !(byLetter.letters & (1u << letter))) continue;
    for (uint8_t i = 0; i < byLetter.count[letter] && !best; ++i) {
      const Rule& rule = rules[byLetter.rule[letter][i]];
      if (KeywordAt(line, pos, rule)) {
        best = &rule;
        bestAt = pos;
      }
    }
    if (best) break;  // before the step to the next colon: the rest of the line is not looked at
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
      (entry.*best->slot).AssignIn(entry.ReadArena(), line);
      break;
    case Action::StoreItemBeforeBpl:
      after = after.substr(0, after.find(":BPL"));
      [[fallthrough]];
    case Action::StoreItem:
      AppendItem(entry.ReadArena(), entry.*best->slot, before, after);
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
  if (isHp) return ApplyRules<kHpRules>(*this, line);
  if (isPatio) return ApplyRules<kPatioRules>(*this, line);
  if (isBbs) return ApplyRules<kBbsRules>(*this, line);
  if (isMail) return CommandFate::MailCommand;
  return ApplyRules<kForumRules>(*this, line);
}

void ForumEntry::DeriveNewPostFile() { annItems.AssignIn(ReadArena(), SplitAreaName(name).password, ".NEW"); }

namespace {
using E = ForumEntry;
constexpr int8_t ForumEntry::*kKinds[] = {&E::isMail, &E::isHp, &E::isPatio, &E::isBbs};
constexpr int16_t ForumEntry::*kFlags[] = {&E::changed, &E::mesOn, &E::annOn, &E::bulOn, &E::libOn, &E::patrolMode};
constexpr EntryText ForumEntry::*kTexts[] = {&E::mesLine,  &E::annItems, &E::bulItems, &E::rcItems, &E::rtnItems,
                                             &E::mdnItems, &E::mdItems,  &E::rdItems,  &E::libLine, &E::scaItems,
                                             &E::dowItems, &E::label,    &E::name,     &E::weekDays};
// Every slot is in one of the lists above, which the copy goes through.
static_assert(sizeof(ForumEntry) ==
              sizeof(ArenaRef) + std::size(kTexts) * sizeof(EntryText) +
                  (std::size(kKinds) * sizeof(int8_t) + std::size(kFlags) * sizeof(int16_t) + 7) / 8 * 8);
static_assert(sizeof(ForumEntry) == 136);
}  // namespace

ForumEntry::ForumEntry(const ForumEntry& other) : arena_(other.arena_) {
  for (auto kind : kKinds) this->*kind = other.*kind;
  for (auto flag : kFlags) this->*flag = other.*flag;
  for (auto text : kTexts) (this->*text).ShareFrom(other.*text);
}

ForumEntry& ForumEntry::operator=(const ForumEntry& other) {
  if (this == &other) return *this;
  ForumEntry copy(other);
  for (auto kind : kKinds) this->*kind = copy.*kind;
  for (auto flag : kFlags) this->*flag = copy.*flag;
  for (auto text : kTexts) swap(this->*text, copy.*text);
  std::swap(arena_, copy.arena_);
  return *this;
}

AreaNameParts SplitAreaName(std::string_view name) {
  size_t cut = name.find_first_of(": \t");
  if (cut == std::string_view::npos) return {name, {}};
  return {name.substr(0, cut), name.substr(cut + 1)};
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

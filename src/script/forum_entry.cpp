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

// A meeting-room or library list line begins with a date stamp and holds ":MES" or ":LIB"
// (followed by nothing, a blank, a tab or a ":"). Where the "MES" stands, so that a command
// further left ("P@:960301:DOW:3:MES") keeps its line; npos when it is no list line.
size_t ListLineKeyword(std::string_view line, std::string_view suffix) {
  if (!line.starts_with("P@:")) return std::string_view::npos;
  for (size_t at = line.find(suffix); at != std::string_view::npos; at = line.find(suffix, at + 1)) {
    if (EndsKeyword(line, at + suffix.size())) return at + 1;
  }
  return std::string_view::npos;
}

void AppendItem(std::string& slot, std::string item) {
  if (item.empty()) return;
  if (!slot.empty()) slot += ' ';
  slot += item;
}

template <size_t N>
CommandFate ApplyRules(ForumEntry& entry, std::string_view line, const Rule (&rules)[N]) {
  const Rule* best = nullptr;
  size_t bestAt = std::string_view::npos;
  for (const Rule& rule : rules) {
    size_t at;
    if (rule.action == Action::StoreListLine) {
      at = ListLineKeyword(line, rule.keyword);
    } else {
      at = FindCommandKeyword(line, rule.keyword);
    }
    if (at < bestAt) {
      best = &rule;
      bestAt = at;
    }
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
  if (line.find("\t*NOP") != std::string_view::npos || line.starts_with('*')) return CommandFate::Comment;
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

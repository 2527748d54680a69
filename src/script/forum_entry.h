#pragma once
// One patrol entry of the script: a forum, the personal-mail entry, an HP or PATIO area or
// the BBS. All kinds share one record; most slots change meaning with the kind.
#include <cstdint>
#include <string>
#include <string_view>

#include "script/entry_text.h"

namespace tesselin {

// Patrol modes of an entry.
constexpr int16_t kPatrolDaily = 0;
constexpr int16_t kPatrolOnce = 1;
constexpr int16_t kPatrolPaused = 2;
constexpr int16_t kPatrolWeekDays = 3;

// What became of one command line handed to ParseCommandLine.
enum class CommandFate {
  Taken,        // a rule took it
  Comment,      // a "*" line or one with "\t*NOP"
  NotTaken,     // no rule of the entry's kind takes it
  Regenerated,  // an "@:WRI" line: the writer makes it again from the files on disk
  MailCommand,  // a command line of the MAIL entry: never kept
};

class ForumEntry {
 public:
  ForumEntry() = default;
  // A copy (and a move) shares the arena of the texts read from the script, which are never
  // written again, and copies the texts assigned since.
  ForumEntry(const ForumEntry& other);
  ForumEntry& operator=(const ForumEntry& other);
  ~ForumEntry() = default;

  // Kinds: at most one of the four flags is set; none means a forum.
  bool IsForum() const { return !isMail && !isHp && !isPatio && !isBbs; }
  // A disabled entry's block is written with "**" in front of every line.
  bool IsDisabled() const { return isMail || patrolMode == kPatrolPaused; }

  // Takes one command line of the entry's block. The caller has removed a "**" in front,
  // a "T:" or "TT:" prefix and the leading blanks and tabs.
  CommandFate ParseCommandLine(std::string_view line);
  // annItems = the new-post file name of an HP or PATIO entry, derived from its name.
  void DeriveNewPostFile();
  // The entry is being read from a script: texts read from now on go into the load's arena
  // (until it is sealed).
  void ReadWith(ArenaRef arena) { arena_ = std::move(arena); }
  // Where the texts read go: the load's arena while it is written, else nullptr.
  TextArena* ReadArena() const { return arena_.Writable(); }

  // The flags stand together, and the texts: no padding between them. The kinds take a byte
  // each, so that an entry takes 136 bytes, a heap block of 144 (not 160) with the
  // allocator's header.
  int8_t isMail = 0;
  int8_t isHp = 0;
  int8_t isPatio = 0;
  int8_t isBbs = 0;
  int16_t changed = 0;
  int16_t mesOn = 0;  // forum: meeting-room list line set; HP: TITLNEW; PATIO: MRE
  int16_t annOn = 0;  // forum: ANN; HP, PATIO: GUE; MAIL: its window was opened
  int16_t bulOn = 0;  // forum: BUL
  int16_t libOn = 0;  // forum: library list line set; HP: REANEW; PATIO: RTN:1
  int16_t patrolMode = kPatrolPaused;
  EntryText mesLine;
  EntryText annItems;  // forum: ANN:; HP, PATIO: new-post file name; BBS: SCANEW:
  EntryText bulItems;  // forum: BUL:; BBS: SCAID:
  EntryText rcItems;   // forum: RC:; PATIO: RC:1:; BBS: SCAKEY:
  EntryText rtnItems;  // forum: RTN:; HP: OPME:; BBS: SCA:
  EntryText mdnItems;  // forum: MDN:; BBS: REA:
  EntryText mdItems;   // forum: MD:
  EntryText rdItems;   // forum: RD:; HP, BBS: DEL:; PATIO: DEL:1:
  EntryText libLine;
  EntryText scaItems;  // forum: SCA:
  EntryText dowItems;  // forum: DOW:
  EntryText label;
  EntryText name;
  EntryText weekDays;

 private:
  ArenaRef arena_;  // the arena of texts read from the script, shared with every copy
};

// An HP or PATIO entry's name: the area name, the first colon, blank or tab, then the
// password. Without a separator the whole name is the area and the password is empty.
struct AreaNameParts {
  std::string_view area;
  std::string_view password;
};
AreaNameParts SplitAreaName(std::string_view name);

// The state text of a patrol mode (Shift-JIS); days is a weekDays text or nothing. Any
// other mode leaves result unchanged.
void PatrolStateText(int16_t mode, const std::string* days, std::string& result);

// Where a keyword stands in a command line: the leftmost place where a command can begin
// (the start of the line or right after a ":") and, for a keyword without a trailing ":",
// where the keyword also ends (end of line, blank, tab or ":"). npos when nowhere.
size_t FindCommandKeyword(std::string_view line, std::string_view keyword);

}  // namespace tesselin

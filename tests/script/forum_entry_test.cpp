/*
 * Checks how script lines are parsed into the slots and flags of a ForumEntry, and how the helpers
 * find keywords, split names and word the patrol state. The kind of an entry picks its keywords,
 * and kinds share slots: rtnItems takes RTN: for a forum, OPME: for an HP and SCA: for a BBS. Most
 * tests are tables whose cases each start from a fresh entry, because items of successive lines
 * are joined and would leak from one case into the next.
 */
#include "script/forum_entry.h"

#include <gtest/gtest.h>

#include "platform/codec.h"

namespace tesselin {
namespace {

using platform::Sjis;

enum class Kind { Forum, Hp, Patio, Bbs, Mail };

// Forum has no flag of its own: it is the kind left when all four are zero.
ForumEntry MakeEntry(Kind kind) {
  ForumEntry entry;
  entry.isHp = kind == Kind::Hp;
  entry.isPatio = kind == Kind::Patio;
  entry.isBbs = kind == Kind::Bbs;
  entry.isMail = kind == Kind::Mail;
  return entry;
}

using Slot = EntryText ForumEntry::*;
using Flag = int16_t ForumEntry::*;

struct ItemCase {
  Kind kind;
  std::string line;
  Slot slot;
  std::string expected;
};

// The keyword is dropped and the prefix before it stays: "P@:960301:RC:4" leaves "P@:960301:4".
// MES and LIB lines are kept whole, MD and MDN items end before ":BPL", and the patio cases lose
// their leading "1:", so "DEL:1:5" leaves "5".
TEST(ParseCommandLine, StoresItemsWithTheirPrefixes) {
  using E = ForumEntry;
  const ItemCase cases[] = {
      {Kind::Forum, "RC:5", &E::rcItems, "5"},
      {Kind::Forum, "P@:960301:RC:4", &E::rcItems, "P@:960301:4"},
      {Kind::Forum, "@:ANN:3", &E::annItems, "@:3"},
      {Kind::Forum, "^@:SCA:3:960215", &E::scaItems, "^@:3:960215"},
      {Kind::Forum, "MDN:12:BPL", &E::mdnItems, "12"},
      {Kind::Forum, "MD:12", &E::mdItems, "12"},
      {Kind::Forum, "MD:12:BPL:x", &E::mdItems, "12"},
      {Kind::Forum, "RTN:1-3", &E::rtnItems, "1-3"},
      {Kind::Forum, "RD:9", &E::rdItems, "9"},
      {Kind::Forum, "BUL:2", &E::bulItems, "2"},
      {Kind::Forum, "P@:960305/14:MES", &E::mesLine, "P@:960305/14:MES"},
      {Kind::Forum, "P@:960305/7:LIB", &E::libLine, "P@:960305/7:LIB"},
      // A keyword counts only where a command can begin, and the leftmost one wins.
      {Kind::Forum, "DOW:3:FILE.ANN", &E::dowItems, "3:FILE.ANN"},
      {Kind::Forum, "DOW:3:ANN", &E::dowItems, "3:ANN"},
      {Kind::Forum, "RD:BULLETIN", &E::rdItems, "BULLETIN"},
      {Kind::Forum, "P@:960301:DOW:3:MES", &E::dowItems, "P@:960301:3:MES"},
      {Kind::Forum, "SCA:RC:4", &E::scaItems, "RC:4"},
      {Kind::Hp, "OPME:1", &E::rtnItems, "1"},
      {Kind::Hp, "DEL:2", &E::rdItems, "2"},
      {Kind::Hp, "OPME:GUEST", &E::rtnItems, "GUEST"},
      {Kind::Patio, "DEL:1:5", &E::rdItems, "5"},
      {Kind::Patio, "RC:1:6", &E::rcItems, "6"},
      {Kind::Patio, "DEL:1:GUE", &E::rdItems, "GUE"},
      {Kind::Bbs, "SCANEW:1", &E::annItems, "1"},
      {Kind::Bbs, "SCAID:ABC", &E::bulItems, "ABC"},
      {Kind::Bbs, "SCAKEY:KEY", &E::rcItems, "KEY"},
      {Kind::Bbs, "SCA:2", &E::rtnItems, "2"},
      {Kind::Bbs, "REA:3", &E::mdnItems, "3"},
      {Kind::Bbs, "DEL:4", &E::rdItems, "4"},
  };
  for (const ItemCase& c : cases) {
    ForumEntry entry = MakeEntry(c.kind);
    EXPECT_EQ(entry.ParseCommandLine(c.line), CommandFate::Taken) << c.line;
    EXPECT_EQ(entry.*c.slot, c.expected) << c.line;
    // An item must not switch on a flag as well: "ANN:3" fills annItems but leaves annOn at zero.
    // mesOn and libOn are left unchecked only in the cases that fill mesLine and libLine.
    EXPECT_FALSE(entry.annOn || entry.bulOn || (c.slot != &E::mesLine && entry.mesOn) ||
                 (c.slot != &E::libLine && entry.libOn))
        << c.line << " also set a flag";
  }
}

// A flag needs the whole word: "GUE" sets annOn for an HP, also behind "@:", but "GUEST.NEW" does
// not. For a patio "RTN:1" is such a word and sets libOn, while "RTN:12" sets nothing.
TEST(ParseCommandLine, SetsFlagsOnlyForWholeKeywords) {
  using E = ForumEntry;
  struct Case {
    Kind kind;
    std::string line;
    Flag flag;  // nullptr: no flag at all
  } cases[] = {
      {Kind::Forum, "ANN", &E::annOn},  {Kind::Forum, "BUL", &E::bulOn},
      {Kind::Forum, "ANN:", nullptr},  // an empty announcement item, not the flag
      {Kind::Forum, "ANNEX", nullptr},  {Kind::Forum, "X.ANN", nullptr},
      {Kind::Hp, "TITLNEW", &E::mesOn}, {Kind::Hp, "REANEW", &E::libOn},
      {Kind::Hp, "GUE", &E::annOn},     {Kind::Hp, "GUEST.NEW", nullptr},
      {Kind::Hp, "@:GUE", &E::annOn},   {Kind::Patio, "GUE", &E::annOn},
      {Kind::Patio, "MRE", &E::mesOn},  {Kind::Patio, "RTN:1", &E::libOn},
      {Kind::Patio, "RTN:12", nullptr}, {Kind::Patio, "MRE2", nullptr},
  };
  for (const Case& c : cases) {
    ForumEntry entry = MakeEntry(c.kind);
    entry.ParseCommandLine(c.line);
    // A null flag equals none of the four, so those cases require all of them to stay zero.
    for (Flag f : {&E::annOn, &E::bulOn, &E::mesOn, &E::libOn}) {
      EXPECT_EQ(entry.*f, f == c.flag ? 1 : 0) << c.line;
    }
  }
}

TEST(ParseCommandLine, TellsWhatBecameOfALine) {
  struct Case {
    Kind kind;
    std::string line;
    CommandFate fate;
  } cases[] = {
      {Kind::Forum, "RC:3\t*NOP", CommandFate::Comment},
      {Kind::Forum, "RC:3\tx\t*NOP", CommandFate::Comment},  // the second tab's
      {Kind::Forum, "ANN:3\t*NO", CommandFate::Taken},       // cut short: no comment
      {Kind::Forum, "*RC:3", CommandFate::Comment},
      {Kind::Forum, "SRC:3", CommandFate::NotTaken},
      {Kind::Forum, "P@:960301:XMES", CommandFate::NotTaken},
      {Kind::Forum, "@:WRI", CommandFate::Regenerated},
      {Kind::Hp, "@:WRI:GUEST.NEW", CommandFate::Regenerated},
      {Kind::Forum, "", CommandFate::NotTaken},
      {Kind::Mail, "RC:3", CommandFate::MailCommand},
      {Kind::Bbs, "RC:3", CommandFate::NotTaken},
  };
  for (const Case& c : cases) {
    ForumEntry entry = MakeEntry(c.kind);
    EXPECT_EQ(entry.ParseCommandLine(c.line), c.fate) << c.line;
    // No line here may store an item, not even a well-formed "RC:3" that is commented out or
    // belongs to a mail or BBS entry.
    EXPECT_TRUE(entry.rcItems.empty()) << c.line;
  }
}

// One entry takes all four lines: rcItems goes from "3" to "3 5" and then to "3 5 P@:960301:6",
// each prefix staying with its own item.
TEST(ParseCommandLine, JoinsItemsOfOneKeywordWithSingleBlanks) {
  ForumEntry entry;
  entry.ParseCommandLine("RC:3");
  entry.ParseCommandLine("RC:");  // an empty item adds nothing
  entry.ParseCommandLine("RC:5");
  entry.ParseCommandLine("P@:960301:RC:6");
  EXPECT_EQ(entry.rcItems, "3 5 P@:960301:6");
}

TEST(FindCommandKeyword, MatchesAtTheStartOrAfterAColon) {
  EXPECT_EQ(FindCommandKeyword("RC:1", "RC:"), 0u);
  EXPECT_EQ(FindCommandKeyword("SRC:1", "RC:"), std::string_view::npos);
  // The offset is that of the keyword itself: three characters of "P@:" and seven of "960301:"
  // make 10.
  EXPECT_EQ(FindCommandKeyword("P@:960301:RC:1", "RC:"), 10u);
  EXPECT_EQ(FindCommandKeyword("A:ANN B", "ANN"), 2u);
  EXPECT_EQ(FindCommandKeyword("A:ANNB", "ANN"), std::string_view::npos);
  // An empty keyword matches nothing, unlike std::string_view::find, which would return 0.
  EXPECT_EQ(FindCommandKeyword("X", ""), std::string_view::npos);
}

TEST(DeriveNewPostFile, TakesThePartAfterTheFirstSeparator) {
  struct Case {
    std::string name, file;
  } cases[] = {
      {"AREA:SECRET", "SECRET.NEW"}, {"AREA SECRET", "SECRET.NEW"}, {"AREA\tS", "S.NEW"}, {"AREA", ".NEW"},
      {"A:B:C", "B:C.NEW"},
  };
  for (const Case& c : cases) {
    ForumEntry entry;
    entry.name = c.name;
    entry.DeriveNewPostFile();
    // The derived name is stored in annItems. Without a separator the part is empty and only
    // ".NEW" remains.
    EXPECT_EQ(entry.annItems, c.file);
  }
}

// Exactly one separator is removed and belongs to neither part, so "A \t:B" is cut at the blank
// and the password keeps the tab and the colon. Either part may be empty.
TEST(SplitAreaName, CutsAtTheFirstColonBlankOrTab) {
  struct Case {
    std::string name, area, password;
  } cases[] = {
      {"HSORA:KUMO7", "HSORA", "KUMO7"},
      {"HSORA KUMO7", "HSORA", "KUMO7"},
      {"HSORA\tKUMO7", "HSORA", "KUMO7"},
      {"PNIJI", "PNIJI", ""},
      {"", "", ""},
      {"A:B:C", "A", "B:C"},  // later separators belong to the password
      {"A \t:B", "A", "\t:B"},
      {":SECRET", "", "SECRET"},
      {"AREA:", "AREA", ""},
      {"A;B,C", "A;B,C", ""},  // no other character separates
      {Sjis("雲:秘密"), Sjis("雲"), Sjis("秘密")},
  };
  for (const Case& c : cases) {
    AreaNameParts parts = SplitAreaName(c.name);
    EXPECT_EQ(parts.area, c.area) << c.name;
    EXPECT_EQ(parts.password, c.password) << c.name;
  }
}

// Only mode 3 reads the days, up to their colon: "月金:3" gives "月金" before the suffix, ":3" gives
// the suffix alone, and a null pointer puts "？" in place of the days.
TEST(PatrolStateText, NamesEveryMode) {
  const std::string days = Sjis("月金:3");
  const std::string suffix = Sjis(" 曜日に巡回");
  const std::string colonOnly = ":3";
  struct Case {
    int16_t mode;
    const std::string* days;
    std::string text;
  } cases[] = {
      {0, nullptr, Sjis("毎日巡回")}, {1, nullptr, Sjis("１回だけ巡回")},
      {2, nullptr, Sjis("休止中")},   {3, &days, Sjis("月金") + suffix},
      {3, &colonOnly, suffix},        {3, nullptr, Sjis("？") + suffix},
      {7, nullptr, "unchanged"},
  };
  for (const Case& c : cases) {
    // The text is filled beforehand to show that an unknown mode, here 7, leaves it untouched.
    std::string text = "unchanged";
    PatrolStateText(c.mode, c.days, text);
    EXPECT_EQ(text, c.text) << c.mode;
  }
}

}  // namespace
}  // namespace tesselin

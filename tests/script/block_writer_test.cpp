/*
 * Checks the text a forum entry becomes in the patrol script, and the helpers around it: splitting
 * items, expanding number ranges, finding prepared files, stamping dates and reading list files.
 * Most tests are tables of cases run in a loop, and a failure names its case. The files live in a
 * ScriptWorld, which must exist before a path on C: is used; it takes the same paths without the
 * drive. The round-trip tests save with one PatrolScript and load into a second, so that writer
 * and reader are held to the same format.
 */
#include "script/block_writer.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/codec.h"
#include "script_world.h"

namespace tesselin {
namespace {

using platform::Sjis;
using testing::CrLf;
using testing::kScriptPath;
using testing::ScriptWorld;

const std::string kScanDir = "C:\\V\\SCAN\\";
const std::string kForumDir = "C:\\V\\FORUM\\";
const std::string kPatioHpDir = "C:\\V\\PH\\";
// The folders Save gives a forum, and an HP, PATIO or first BBS entry.
const BlockFolders kForumFolders{kForumDir, kScanDir};
// The first folder is where the new-post files are looked for. The second, where a forum's title
// lists are found, stays empty for an area.
const BlockFolders kAreaFolders{kPatioHpDir, {}};

// Truncate lets a loop of cases reuse one file, and the writer is closed before the file is read,
// so that all its text is there. The checks are EXPECT because ASSERT cannot be used in a function
// that returns a value.
std::string Written(const ScriptWorld& world, const ForumEntry& entry, const BlockFolders& folders = kForumFolders) {
  platform::TextWriter out;
  EXPECT_TRUE(out.Open("C:\\OUT.TXT", platform::WriteMode::Truncate));
  EXPECT_TRUE(WriteBlock(entry, folders, out));
  EXPECT_TRUE(out.Close());
  return world.Read("\\OUT.TXT");
}

// An entry with both list lines filled, so that a test adds only the fields it is about.
ForumEntry Forum(std::string name, int16_t mode) {
  ForumEntry entry;
  entry.name = std::move(name);
  entry.label = "L";
  entry.patrolMode = mode;
  entry.mesLine = "P@:960301/7:MES";
  entry.libLine = "P@:960301/7:LIB";
  return entry;
}

// Items stand between the MES and the LIB line: "1 2" gives two MDN lines, and the prefix
// "P@:960301:" goes in front of the keyword RC. The week days are written although the entry is
// paused, else a save would lose them.
TEST(WriteBlock, WritesAPausedForumDisabledButItsSeparator) {
  ScriptWorld world;
  ForumEntry entry = Forum("SPORTS", kPatrolPaused);
  entry.weekDays = Sjis("月金:3");
  entry.mdnItems = "1 2";
  entry.rcItems = "P@:960301:4";
  EXPECT_EQ(Written(world, entry),
            CrLf({"*-------", Sjis("***WEEK:月金:3"), "**TT:FORUM:SPORTS", "***/L", "**\tP@:960301/7:MES",
                  "**\tP@:960301:RC:4", "**\tMDN:1:BPL", "**\tMDN:2:BPL", "**\tP@:960301/7:LIB", "***WEEK:OUT"}));
}

TEST(WriteBlock, WritesEachKindInItsLayout) {
  ScriptWorld world;
  struct Case {
    std::string what;
    ForumEntry entry;
    std::string bytes;
    BlockFolders folders = kForumFolders;
  };
  // A name that begins with F is written without "FORUM:", and the mode for one patrol puts "T:"
  // in front: "T:FOTO", where a daily SPORTS gives "FORUM:SPORTS".
  ForumEntry once = Forum("FOTO", kPatrolOnce);
  ForumEntry mail = Forum("MAIL", kPatrolDaily);
  // The MAIL entry is written as a disabled heading whatever its mode; the items and week days set
  // here must not appear.
  mail.isMail = 1;
  mail.rcItems = "1";
  mail.weekDays = Sjis("月:3");
  ForumEntry week = Forum("F", kPatrolWeekDays);
  // No day stands in front of the colon, yet the block is still put between its WEEK lines.
  week.weekDays = ":3";
  ForumEntry hp;
  hp.isHp = 1;
  hp.name = "AREA:PW";
  hp.label = "H";
  hp.patrolMode = kPatrolDaily;
  hp.rtnItems = "1";
  hp.rdItems = "2 3";
  hp.mesOn = hp.libOn = hp.annOn = 1;
  // For an HP this field holds the name of the new-post file, not a list of items. Its WRI line is
  // written only if the file is found in the first folder.
  hp.annItems = "PW.NEW";
  world.Write("\\V\\PH\\PW.NEW", "x");
  ForumEntry patio;
  patio.isPatio = 1;
  patio.name = "P";
  patio.label = "P";
  patio.rdItems = "5";
  patio.rcItems = "6";
  patio.libOn = patio.mesOn = patio.annOn = 1;
  // The file is not there, so the expected block has no WRI line, though the three flags and both
  // items are written.
  patio.annItems = "MISSING.NEW";
  ForumEntry bbs;
  bbs.isBbs = 1;
  bbs.name = "BBS";
  bbs.label = "B";
  bbs.patrolMode = kPatrolOnce;
  // A board uses the forum's fields for its own keywords: annItems becomes SCANEW, bulItems SCAID,
  // rcItems SCAKEY, rtnItems SCA, mdnItems REA and rdItems DEL. mdItems has no keyword here and
  // must not be written.
  bbs.annItems = "1";
  bbs.bulItems = "2";
  bbs.rcItems = "3";
  bbs.rtnItems = "4";
  bbs.mdnItems = "5";
  bbs.rdItems = "6";
  bbs.mdItems = "never";
  world.Write("\\V\\PH\\BBS.12", "x");
  Case cases[] = {
      {"once, named with F", once, CrLf({"*-------", "T:FOTO", "*/L", "\tP@:960301/7:MES", "\tP@:960301/7:LIB"})},
      {"MAIL", mail, CrLf({"*-------", "**TT:FORUM:MAIL", "***/L"})},
      {"days \":3\" alone", week,
       CrLf({"*-------", "WEEK::3", "F", "*/L", "\tP@:960301/7:MES", "\tP@:960301/7:LIB", "WEEK:OUT"})},
      {"HP", hp,
       CrLf({"*-------", "HP:AREA:PW", "*/H", "\tOPME:1", "\tDEL:2", "\tDEL:3", "\tTITLNEW", "\tREANEW", "\tGUE",
             "\t@:WRI:PW.NEW"}),
       kAreaFolders},
      {"HP without a data folder",
       hp,
       CrLf({"*-------", "HP:AREA:PW", "*/H", "\tOPME:1", "\tDEL:2", "\tDEL:3", "\tTITLNEW", "\tREANEW", "\tGUE"}),
       {}},
      {"PATIO", patio,
       CrLf({"*-------", "**TT:PATIO:P", "***/P", "**\tDEL:1:5", "**\tRC:1:6", "**\tRTN:1", "**\tMRE", "**\tGUE"}),
       kAreaFolders},
      {"BBS", bbs,
       CrLf({"*-------", "T:BBS", "*/B", "\tSCANEW:1", "\tSCAID:2", "\tSCAKEY:3", "\tSCA:4", "\tREA:5", "\tDEL:6",
             "\t@:WRI"}),
       kAreaFolders},
      {"a later BBS entry",
       bbs,
       CrLf({"*-------", "T:BBS", "*/B", "\tSCANEW:1", "\tSCAID:2", "\tSCAKEY:3", "\tSCA:4", "\tREA:5", "\tDEL:6"}),
       {}},
  };
  // The files exist before the first case runs, so the two HP cases, and the two BBS cases, differ
  // in their folders alone: without a folder the WRI line is left out.
  for (const Case& c : cases) EXPECT_EQ(Written(world, c.entry, c.folders), c.bytes) << c.what;
}

TEST(WriteBlock, WritesAScanLineForEachRequestedLibrary) {
  ScriptWorld world;
  const std::string title = "    1" + std::string(10, ' ') + "96/02/15 A TITLE";
  world.Write("\\V\\SCAN\\SPORTS.L02", CrLf({"   0 " + std::string(30, '-'), title}));
  // The library number in a file name may be padded with a zero, not padded, or padded with an
  // underscore: L02, L4 and L_5 are all found.
  world.Write("\\V\\SCAN\\SPORTS.L4", CrLf({"    2" + std::string(10, ' ') + "95/12/31 X"}));
  world.Write("\\V\\SCAN\\SPORTS.L_5", CrLf({"    7" + std::string(10, ' ') + "96/01/02 X"}));
  world.Write("\\V\\SCAN\\SPORTS.L06", CrLf({"no titles"}));
  ForumEntry entry = Forum("SPORTS", kPatrolDaily);
  // "T2-6" asks for libraries 2 to 6, each with the date of the first title in its file: 96/02/15
  // becomes 960215. Library 3 has no file and library 6 no title, so both get 999. A small "t"
  // works too, and "7,x" yields library 7 alone. Items without a T keep their own number and date.
  entry.scaItems = "T2-6 3:999 t7,x ^@:8:960101";
  EXPECT_EQ(Written(world, entry),
            CrLf({"*-------", "FORUM:SPORTS", "*/L", "\tP@:960301/7:MES", "\tP@:960301/7:LIB", "\t^@:SCA:2:960215",
                  "\t^@:SCA:3:999", "\t^@:SCA:4:951231", "\t^@:SCA:5:960102", "\t^@:SCA:6:999", "\tSCA:3:999",
                  "\t^@:SCA:7:999", "\t^@:SCA:8:960101"}));
}

// Items are split at blanks and tabs. A prefix such as "@:", "P@:960301:" or "L1:" moves in front
// of the keyword, so "^@:3:960301" with "SCA:" becomes "^@:SCA:3:960301". The line feed in the
// suffix reaches the file as CR LF.
TEST(WriteItems, SplitsOffThePrefixOfEachItem) {
  ScriptWorld world;
  struct Case {
    std::string items, keyword, suffix;
    bool disabled;
    std::string bytes;
  } cases[] = {
      {"", "RC:", "\n", false, ""},
      {"5", "RC:", "\n", false, "\tRC:5\r\n"},
      {"  5 \t 6  ", "RC:", "\n", false, "\tRC:5\r\n\tRC:6\r\n"},
      {"@:3", "ANN:", "\n", false, "\t@:ANN:3\r\n"},
      {"P@:960301:4", "RC:", "\n", true, "**\tP@:960301:RC:4\r\n"},
      {"^@:3:960301", "SCA:", "\n", false, "\t^@:SCA:3:960301\r\n"},
      {"L1:5", "RC:", "\n", false, "\tL1:RC:5\r\n"},
      {"@", "RC:", "\n", false, "\tRC:@\r\n"},  // no ":": no prefix to split off
      {"P@", "RC:", "\n", false, "\tRC:P@\r\n"},
      {"7", "MD:", ":BPL\n", false, "\tMD:7:BPL\r\n"},
  };
  for (const Case& c : cases) {
    platform::TextWriter out;
    ASSERT_TRUE(out.Open("C:\\OUT.TXT", platform::WriteMode::Truncate));
    WriteItems(out, c.items, c.keyword, c.suffix, c.disabled);
    ASSERT_TRUE(out.Close());
    EXPECT_EQ(world.Read("\\OUT.TXT"), c.bytes) << c.items;
  }
}

// The first number is copied as text, so zeros in front and numbers too big for an integer
// survive: "007-8" gives "007,8". A range that does not rise gives its two ends, as "3-1" gives
// "3,1"; one that is too long gives its start alone. A colon ends the list.
TEST(ExpandNumberList, ExpandsRangesOfAtMostAHundred) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"1-4,7", "1,2,3,4,7"},
      {"3-1", "3,1"},
      {"5,x", "5x"},
      {"1-200", "1"},
      {"1-102", "1"},
      {"", ""},
      {"x", "x"},
      {"4-", "4"},
      {"2:999", "2"},
      {"1-3,", "1,2,3"},
      {"1-3:9", "1,2,3"},
      {"9-9", "9,9"},
      {"007-8", "007,8"},
      {"99999999999999999999-1", "99999999999999999999,1"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandNumberList(c.in), c.out) << c.in;
  // The widest range allowed adds a hundred numbers to its start: 1-101 is written out, while
  // 1-102 above gives only "1".
  std::string hundred = "1";
  for (int k = 2; k <= 101; ++k) hundred += "," + std::to_string(k);
  EXPECT_EQ(ExpandNumberList("1-101"), hundred);
}

// Numbers are compared by value, so "05" is library 5 and "50" is not. A request counts through
// its whole range: "T3-6" holds 5 but not 7. An item with a prefix, as "^@:5:960301", counts for
// no library here, not even for 0.
TEST(ScaHasLibrary, FindsLibrariesOfItemsAndScanRequests) {
  struct Case {
    std::string items;
    long number;
    bool has;
  } cases[] = {
      {"5:999", 5, true},        {"T3-6", 5, true},     {"t5", 5, true},    {"^@:5:960301", 5, false},
      {"^@:5:960301", 0, false}, {"1 2 T8,9", 9, true}, {"T3-6", 7, false}, {"", 5, false},
      {"50", 5, false},          {"5:ABC", 5, true},    {"05", 5, true},
  };
  for (const Case& c : cases) EXPECT_EQ(ScaHasLibrary(c.items, c.number), c.has) << c.items << " " << c.number;
}

TEST(HasOutgoingFiles, LooksForThePreparedFilesOfEachKind) {
  struct Case {
    std::string what, file;
    bool has;
  } cases[] = {
      {"sysop mail", "\\V\\FORUM\\SPORTS.SYM", true},
      {"bulletin board", "\\V\\FORUM\\SPORTS.BUL", true},
      {"uploads", "\\V\\FORUM\\SPORTS.UPL", true},
      {"a post file", "\\V\\FORUM\\SPORTS.M12", true},
      {"a post file, lower case", "\\V\\FORUM\\sports.m1", true},
      {"no room number", "\\V\\FORUM\\SPORTS.MX", false},
      {"another forum", "\\V\\FORUM\\SPORTSX.M1", false},
      {"nothing", "\\V\\FORUM\\SPORTS.TXT", false},
  };
  for (const Case& c : cases) {
    // Each case has a world of its own; a file left from an earlier case would answer for the
    // next.
    ScriptWorld world;
    world.Write(c.file, "x");
    EXPECT_EQ(HasOutgoingFiles(Forum("SPORTS", kPatrolDaily), kForumDir), c.has) << c.what;
  }
  ScriptWorld world;
  world.MakeDir("\\V\\FORUM\\SPORTS.M1");
  EXPECT_FALSE(HasOutgoingFiles(Forum("SPORTS", kPatrolDaily), kForumDir)) << "a folder";
  world.Write("\\V\\FORUM\\FOO.M1", "x");
  EXPECT_FALSE(HasOutgoingFiles(Forum("F*", kPatrolDaily), kForumDir)) << "wildcards in a name match nothing";
  ForumEntry bbs;
  // The entry has no name: board files are called BBS with a number behind the dot, whatever the
  // entry holds, so BBS.X1 does not count and BBS.3 does.
  bbs.isBbs = 1;
  world.Write("\\V\\PH\\BBS.X1", "x");
  EXPECT_FALSE(HasOutgoingFiles(bbs, kPatioHpDir));
  world.Write("\\V\\PH\\BBS.3", "x");
  EXPECT_TRUE(HasOutgoingFiles(bbs, kPatioHpDir));
  EXPECT_FALSE(HasOutgoingFiles(bbs, kForumDir)) << "board files of another folder";
  ForumEntry hp;
  hp.isHp = 1;
  EXPECT_FALSE(HasOutgoingFiles(hp, kPatioHpDir)) << "no new-post file name";
  hp.annItems = "PW.NEW";
  EXPECT_FALSE(HasOutgoingFiles(hp, kPatioHpDir));
  world.Write("\\V\\PH\\PW.NEW", "x");
  EXPECT_TRUE(HasOutgoingFiles(hp, kPatioHpDir));
  ForumEntry mail = Forum("MAIL", kPatrolDaily);
  mail.isMail = 1;
  // The same kind of file counts for SPORTS in the table above.
  world.Write("\\V\\FORUM\\MAIL.SYM", "x");
  EXPECT_FALSE(HasOutgoingFiles(mail, kForumDir)) << "the MAIL entry sends nothing";
}

TEST(HasOutgoingFiles, OneSearchForManyEntriesAnswersAsTheSearchOfEach) {
  ScriptWorld world;
  for (const char* file : {"\\V\\FORUM\\SPORTS.SYM", "\\V\\FORUM\\news.m3", "\\V\\FORUM\\CHESS.MX",
                           "\\V\\FORUM\\GO.UPL", "\\V\\FORUM\\GOX.BUL", "\\V\\FORUM\\FOO.M1", "\\V\\FORUM\\A.B.M2"})
    world.Write(file, "x");
  world.MakeDir("\\V\\FORUM\\MUSIC.M1");
  // Kept for the whole loop, so that answers for later entries come from the search already made.
  // The names try small letters, a name that begins another (GO and GOX), wildcards and a name
  // with a dot.
  OutgoingFiles outgoing;
  for (const char* name : {"SPORTS", "NEWS", "news", "CHESS", "GO", "GOX", "MUSIC", "F*", "FO?", "A.B", "A", "NONE"}) {
    ForumEntry entry = Forum(name, kPatrolDaily);
    EXPECT_EQ(outgoing.Has(entry, kForumDir), HasOutgoingFiles(entry, kForumDir)) << name;
  }
  // Equal answers could both be wrong, so two of them are also checked against a fixed value.
  EXPECT_TRUE(outgoing.Has(Forum("news", kPatrolDaily), kForumDir));
  EXPECT_FALSE(outgoing.Has(Forum("MUSIC", kPatrolDaily), kForumDir)) << "a folder";
}

// The date is replaced by today's in each case. The interval is kept from 1 to 99 days, and
// becomes 7 when it is out of that range, unreadable, or the flag was 0.
TEST(StampListLine, KeepsAnIntervalOfOneToNinetyNineDays) {
  ScriptWorld world;  // today is 1 March 1996
  struct Case {
    int16_t flag;
    std::string line, stamped;
  } cases[] = {
      {1, "P@:950101/14:MES", "P@:960301/14:MES"}, {1, "P@:950101/0:MES", "P@:960301/7:MES"},
      {1, "P@:950101/100:MES", "P@:960301/7:MES"}, {1, "P@:950101/99:MES", "P@:960301/99:MES"},
      {0, "P@:950101/14:MES", "P@:960301/7:MES"},  {1, "", "P@:960301/7:MES"},
      {1, "P@:950101/x14", "P@:960301/7:MES"},
  };
  for (const Case& c : cases) {
    // StampListLine changes both arguments, so it is given copies and the table stays as it is.
    int16_t flag = c.flag;
    EntryText line = c.line;
    StampListLine("MES", flag, line);
    EXPECT_EQ(line, c.stamped) << c.line;
    EXPECT_EQ(flag, 1);
  }
  platform::SetNowForTest(platform::LocalNoon(2003, 12, 9));
  EXPECT_EQ(DateStamp(platform::Now()), "P@:031209");
}

TEST(LoadListFiles, ReadsTheListsAndRefreshesTheListLines) {
  ScriptWorld world;
  world.Write("\\V\\ML\\SPORTS.MES", CrLf({"1 ROOM", "", "2 ROOM"}));
  world.Write("\\V\\ML\\SPORTS.LIB", CrLf({"1 LIB"}));
  // The list line gets the file's date plus the usual seven days: 28 February 1996 is in a leap
  // year, so the line below says 6 March, 960306.
  world.Touch("\\V\\ML\\SPORTS.MES", platform::LocalNoon(1996, 2, 28));
  ForumEntry entry;
  entry.name = "SPORTS";
  entry.libOn = 1;
  entry.libLine = "P@:950101/3:LIB";
  std::vector<std::string> list;
  LoadListFiles(entry, &list, "C:\\V\\ML\\");
  EXPECT_EQ(list, (std::vector<std::string>{"1 ROOM", "2 ROOM", "1 LIB"}));
  EXPECT_EQ(entry.mesLine, "P@:960306/7:MES");
  EXPECT_EQ(entry.mesOn, 0);
  EXPECT_EQ(entry.libLine, "P@:950101/3:LIB");  // set and readable: unchanged

  ForumEntry missing;
  missing.name = "NONE";
  // The list may be null. With no files to read, both lines are stamped with today and the flag is
  // set.
  LoadListFiles(missing, nullptr, "C:\\V\\ML\\");
  EXPECT_EQ(missing.mesLine, "P@:960301/7:MES");
  EXPECT_EQ(missing.mesOn, 1);
  EXPECT_EQ(missing.libLine, "P@:960301/7:LIB");

  world.Write("\\V\\ML\\MAIL.MES", CrLf({"FRIEND"}));
  ForumEntry mail;
  mail.name = "MAIL";
  // The MAIL entry has its list read like the others, but its list line stays empty.
  mail.isMail = 1;
  list.clear();
  LoadListFiles(mail, &list, "C:\\V\\ML\\");
  EXPECT_EQ(list, std::vector<std::string>{"FRIEND"});
  EXPECT_EQ(mail.mesLine, "");
  EXPECT_FALSE(ReadTextLines("C:\\V\\ML\\NONE.MES", &list));
  EXPECT_TRUE(ReadTextLines("C:\\V\\ML\\MAIL.MES", nullptr));
}

TEST(LoadListFiles, TellsWhichPiecesContinueALongLine) {
  ScriptWorld world;
  const std::string longLine = "1 " + std::string(200, 'x');  // two pieces: 127 bytes and the rest
  world.Write("\\V\\ML\\LONG.MES", CrLf({longLine, "", "2 ROOM"}));
  // A line of exactly 127 bytes fills one piece, and the line feed left over must neither become
  // an entry of its own nor mark "3 LIB" as a continuation.
  world.Write("\\V\\ML\\LONG.LIB", CrLf({std::string(127, 'y'), "3 LIB"}));  // the line feed alone is the second piece
  ForumEntry entry;
  entry.name = "LONG";
  std::vector<std::string> list;
  std::vector<bool> continued;
  LoadListFiles(entry, &list, "C:\\V\\ML\\", &continued);
  EXPECT_EQ(list, (std::vector<std::string>{longLine.substr(0, 127), longLine.substr(127), "2 ROOM",
                                            std::string(127, 'y'), "3 LIB"}));
  // One mark for each entry of the list: the 202 bytes of the long line came in as 127 and 75, so
  // only the second entry continues another. The empty line has neither entry nor mark.
  EXPECT_EQ(continued, (std::vector<bool>{false, true, false, false, false}));
}

// Every keyword of every kind, with the values the dialogs can give, reads back as the
// setting that was written.
TEST(WriteBlock, EveryKeywordReadsBackAsItsSetting) {
  using E = ForumEntry;
  enum Kind { Forum_, Hp, Patio, Bbs };
  // The kind belongs to the slot because the same field is written with another keyword for
  // another kind.
  struct Slot {
    Kind kind;
    EntryText E::*items;
  } slots[] = {
      {Forum_, &E::annItems}, {Forum_, &E::bulItems}, {Forum_, &E::rcItems}, {Forum_, &E::rtnItems},
      {Forum_, &E::mdnItems}, {Forum_, &E::mdItems},  {Forum_, &E::rdItems}, {Forum_, &E::scaItems},
      {Forum_, &E::dowItems}, {Hp, &E::rtnItems},     {Hp, &E::rdItems},     {Patio, &E::rdItems},
      {Patio, &E::rcItems},   {Bbs, &E::annItems},    {Bbs, &E::bulItems},   {Bbs, &E::rcItems},
      {Bbs, &E::rtnItems},    {Bbs, &E::mdnItems},    {Bbs, &E::rdItems},
  };
  // Many values contain keywords themselves, or end as a list line does ("1:MES"). A reader that
  // looked for a keyword anywhere in the line would put them into the wrong field or set a flag.
  const std::string values[] = {
      "5",       "@:3",      "P@:960301:4", "^@:3:960301",    "L2:9",  "3:FILE.ANN",      "7:GUE:MRE:RTN:1",
      "ANN",     "BUL:1",    "GUEST.NEW",   "TITLNEW:REANEW", "1:MES", "P@:960301:1:MES", "SRC:2",
      "DEL:1:5", "SCANEW:1", "12 13",
  };
  using Flag = int16_t E::*;
  struct FlagSlot {
    Kind kind;
    Flag flag;
  } flags[] = {
      {Forum_, &E::annOn}, {Forum_, &E::bulOn}, {Hp, &E::mesOn},    {Hp, &E::libOn},
      {Hp, &E::annOn},     {Patio, &E::mesOn},  {Patio, &E::libOn}, {Patio, &E::annOn},
  };
  auto makeEntry = [](Kind kind, int16_t mode) {
    auto entry = std::make_unique<ForumEntry>();
    entry->isHp = kind == Hp;
    entry->isPatio = kind == Patio;
    entry->isBbs = kind == Bbs;
    entry->name = kind == Bbs ? "BBS" : "AREA";
    entry->patrolMode = mode;
    // For an HP or a PATIO these two flags are written as lines of their own, so they start at 0
    // there and only a forum has them set.
    entry->mesOn = entry->libOn = kind == Forum_;
    entry->mesLine = "P@:960301/7:MES";
    entry->libLine = "P@:960301/7:LIB";
    return entry;
  };
  for (int16_t mode : {kPatrolDaily, kPatrolPaused}) {
    for (const Slot& slot : slots) {
      for (const std::string& value : values) {
        if (slot.items == &E::mdnItems || slot.items == &E::mdItems) {
          if (slot.kind == Forum_ && value.find(":BPL") != std::string::npos) continue;
        }
        ScriptWorld world;
        PatrolScript script;
        ScriptWorld::Configure(script);
        auto entry = makeEntry(slot.kind, mode);
        (*entry).*slot.items = value;
        std::string expected = value;
        // A scan item that begins with T asks for libraries and is written out as scan lines, so
        // it cannot read back as it was.
        if (slot.kind == Forum_ && slot.items == &E::scaItems && (value[0] == 'T' || value[0] == 't')) continue;
        script.AppendEntry(std::move(entry));
        ASSERT_TRUE(script.Save());
        // A second, empty script, so that what it holds can only come from the saved file.
        PatrolScript again;
        ScriptWorld::Configure(again);
        ASSERT_TRUE(again.Load());
        ASSERT_EQ(again.EntryCount(), 1u) << value;
        const ForumEntry& read = *again.EntryAt(0);
        EXPECT_EQ(read.*slot.items, expected) << "kind " << slot.kind << " value " << value << "\n"
                                              << world.Read(kScriptPath);
        // Only an item was set, so no flag of this kind may come back set from its line.
        for (const FlagSlot& f : flags) {
          if (f.kind == slot.kind) {
            EXPECT_EQ(read.*f.flag, 0) << "kind " << slot.kind << " value " << value;
          }
        }
      }
    }
    for (const FlagSlot& f : flags) {
      ScriptWorld world;
      PatrolScript script;
      ScriptWorld::Configure(script);
      auto entry = makeEntry(f.kind, mode);
      (*entry).*f.flag = 1;
      script.AppendEntry(std::move(entry));
      ASSERT_TRUE(script.Save());
      PatrolScript again;
      ScriptWorld::Configure(again);
      ASSERT_TRUE(again.Load());
      const ForumEntry& read = *again.EntryAt(0);
      // All flags of the kind are looked at, not just the one set, so a line taken for another
      // flag's is noticed.
      for (const FlagSlot& other : flags) {
        if (other.kind == f.kind) {
          EXPECT_EQ(read.*other.flag, other.flag == f.flag ? 1 : 0) << world.Read(kScriptPath);
        }
      }
    }
  }
}

// The longest line of the bytes, without its CR LF.
size_t LongestLine(const std::string& bytes) {
  // A last line without CR LF counts up to the end of the bytes, and at then moves past the end
  // and stops the loop. "AB\r\nC" gives 2, no bytes give 0.
  size_t longest = 0;
  for (size_t at = 0; at < bytes.size();) {
    size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) end = bytes.size();
    longest = std::max(longest, end - at);
    at = end + 2;
  }
  return longest;
}

TEST(WriteBlock, TheLongestItemOfEverySlotIsReadBackInOnePiece) {
  using E = ForumEntry;
  enum Kind { Forum_, Hp, Patio, Bbs };
  const struct Slot {
    Kind kind;
    EntryText E::*items;
    const char* keyword;
    const char* suffix;
  } slots[] = {
      {Forum_, &E::annItems, "ANN:", "\n"},     {Forum_, &E::bulItems, "BUL:", "\n"},
      {Forum_, &E::rcItems, "RC:", "\n"},       {Forum_, &E::rtnItems, "RTN:", "\n"},
      {Forum_, &E::mdnItems, "MDN:", ":BPL\n"}, {Forum_, &E::mdItems, "MD:", ":BPL\n"},
      {Forum_, &E::rdItems, "RD:", "\n"},       {Forum_, &E::scaItems, "SCA:", "\n"},
      {Forum_, &E::dowItems, "DOW:", "\n"},     {Hp, &E::rtnItems, "OPME:", "\n"},
      {Hp, &E::rdItems, "DEL:", "\n"},          {Patio, &E::rdItems, "DEL:1:", "\n"},
      {Patio, &E::rcItems, "RC:1:", "\n"},      {Bbs, &E::annItems, "SCANEW:", "\n"},
      {Bbs, &E::bulItems, "SCAID:", "\n"},      {Bbs, &E::rcItems, "SCAKEY:", "\n"},
      {Bbs, &E::rtnItems, "SCA:", "\n"},        {Bbs, &E::mdnItems, "REA:", "\n"},
      {Bbs, &E::rdItems, "DEL:", "\n"},
  };
  for (const Slot& slot : slots) {
    // Two items of the longest length, one with a prefix in front of its keyword.
    const size_t longest = LongestItem(slot.keyword, slot.suffix);
    const std::string plain(longest, '7');
    // The prefix counts towards the length, so both items fill their lines equally.
    const std::string prefixed = "@:" + std::string(longest - 2, '8');
    const std::string items = plain + " " + prefixed;
    ScriptWorld world;
    PatrolScript script;
    ScriptWorld::Configure(script);
    auto entry = std::make_unique<ForumEntry>();
    entry->isHp = slot.kind == Hp;
    entry->isPatio = slot.kind == Patio;
    entry->isBbs = slot.kind == Bbs;
    entry->name = slot.kind == Bbs ? "BBS" : "AREA";
    entry->patrolMode = kPatrolPaused;  // "**" in front of every line
    entry->mesOn = entry->libOn = slot.kind == Forum_;
    entry->mesLine = "P@:960301/7:MES";
    entry->libLine = "P@:960301/7:LIB";
    (*entry).*slot.items = items;
    script.AppendEntry(std::move(entry));
    script.newsItems = std::string(LongestItem("NEW:", "\n", false), '6');
    ASSERT_TRUE(script.Save());
    const std::string written = world.Read(kScriptPath);
    // The limit has to be exact: a shorter line would waste room, a longer one would be read in
    // two pieces. In a line of 127 bytes "**", the tab and "RC:" take 6, which leaves 121 for the
    // item.
    EXPECT_EQ(LongestLine(written), platform::ChunkReader::kChunk - 1) << slot.keyword << "\n" << written;

    PatrolScript again;
    ScriptWorld::Configure(again);
    std::vector<ChangedLine> changes;
    ASSERT_TRUE(again.Load(nullptr, &changes));
    // Loading its own output must not change a line.
    EXPECT_TRUE(changes.empty()) << slot.keyword;
    ASSERT_EQ(again.EntryCount(), 1u) << slot.keyword;
    EXPECT_EQ(again.EntryAt(0)->*slot.items, items) << slot.keyword;
    EXPECT_EQ(again.newsItems, script.newsItems);
  }
}

// The group from 1 to 60 is 173 bytes long, more than one line holds. It has to come back as two
// groups of library 12, with the short "3:5" in front untouched.
TEST(WriteBlock, ADownloadGroupTooLongForOnePieceIsWrittenAsGroupsOfItsLibrary) {
  std::string group = "12:1";
  for (int item = 2; item <= 60; ++item) group += "," + std::to_string(item);
  ScriptWorld world;
  PatrolScript script;
  ScriptWorld::Configure(script);
  auto entry = std::make_unique<ForumEntry>(Forum("FONE", kPatrolPaused));
  entry->mesOn = entry->libOn = 1;
  entry->dowItems = "3:5 " + group;
  script.AppendEntry(std::move(entry));
  ASSERT_TRUE(script.Save());
  PatrolScript again;
  ScriptWorld::Configure(again);
  ASSERT_TRUE(again.Load());
  // The groups hold every item in its order.
  const std::string read = again.EntryAt(0)->dowItems;
  std::string first = "12:1", second = "12:";
  int item = 2;
  // Adds numbers as long as the comma and the number still fit. With room for 120 bytes the first
  // group ends at 42, with 119 bytes, and the second begins with "12:43".
  for (; first.size() + 1 + std::to_string(item).size() <= LongestItem("DOW:", "\n"); ++item)
    first += "," + std::to_string(item);
  second += std::to_string(item);
  // Goes on behind the number that opened the second group, which has no comma in front.
  for (++item; item <= 60; ++item) second += "," + std::to_string(item);
  EXPECT_EQ(read, "3:5 " + first + " " + second);
  // What is no group stays as it stood, however long.
  const std::string overlong = "X:" + std::string(140, '9');
  EXPECT_EQ(SplitDownloadGroups(overlong + " 1:2", 3), overlong + " 1:2");
  // The limit is a length in bytes and may be reached: "1:2,3" has five, so it is split at 3 but
  // left whole at 5.
  EXPECT_EQ(SplitDownloadGroups("1:2,3 4:5", 3), "1:2 1:3 4:5");
  EXPECT_EQ(SplitDownloadGroups("1:2,3", 5), "1:2,3");
}

}  // namespace
}  // namespace tesselin

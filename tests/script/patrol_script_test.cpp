#include "script/patrol_script.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/dos_fs.h"
#include "platform/faults.h"
#include "script_world.h"
#include "support/child_process.h"
#include "support/failing_calls.h"

namespace tesselin {
namespace {

using testing::CrLf;
using testing::kScriptPath;
using testing::ScriptWorld;
using platform::Sjis;

struct Loaded {
  PatrolScript script;
  bool ok = false;
  std::vector<DroppedLine> dropped;
};

std::unique_ptr<Loaded> LoadScript() {
  auto loaded = std::make_unique<Loaded>();
  ScriptWorld::Configure(loaded->script);
  loaded->ok = loaded->script.Load(&loaded->dropped);
  return loaded;
}

// Loads what is on disk and saves it again; the bytes the save wrote.
std::string LoadAndSave(const ScriptWorld& world) {
  auto loaded = LoadScript();
  EXPECT_TRUE(loaded->ok);
  EXPECT_TRUE(loaded->script.Save());
  return world.Read(kScriptPath);
}

// A script with every line kind, in an order the writer does not keep.
const std::string kEveryLineKind = CrLf({
    "CRT:OFF",
    "SCADATE:999",
    "",
    "*------- the header ends here",
    "* a comment",
    "MODE:CTRL:ON MENU:OFF PAGE:ON READ:N XYZ:1",
    "@:BILL",
    "@:TIME",
    "NEW",
    "\tNEW:1",
    "\t@:NEW:3",
    "\tP@:960301:NEW:4",
    "STRANGE",
    "*-------",
    "FORUM:SPORTS",
    "*/My sports",
    "\tP@:960305/14:MES",
    "\tANN",
    "\tANN:3",
    "\t@:ANN:4",
    "\tBUL",
    "\tBUL:1",
    "\tRC:5",
    "\tP@:960301:RC:6",
    "\tRTN:2",
    "\tMDN:7:BPL",
    "\tMD:8:BPL",
    "\tRD:9",
    "\tP@:960310/7:LIB",
    "\tSCA:3:999",
    "\t^@:SCA:4:960215",
    "\tDOW:3:FILE.ANN",
    "\t@:WRI",
    "\tFOO:1",
    "\tRC:7\t*NOP",
    "",
    "*-------",
    Sjis("WEEK:月水:3"),
    "HP:AREA1:SECRET",
    "*/Home page",
    "\tOPME:1",
    "\tDEL:2",
    "\tTITLNEW",
    "\tREANEW",
    "\tGUE",
    "\t@:WRI:SECRET.NEW",
    "WEEK:OUT",
    "*-------",
    "T:PATIO:PAT1 PASS",
    "\tDEL:1:5",
    "\tRC:1:6",
    "\tRTN:1",
    "\tMRE",
    "\tGUE",
    "*-------",
    "**TT:BBS",
    "***/B",
    "**\tSCANEW:1",
    "**\tSCAID:ABC",
    "**\tSCAKEY:KEY",
    "**\tSCA:2",
    "**\tREA:3",
    "**\tDEL:4",
    "*-------",
    "**TT:FORUM:MAIL",
    "***/Mail",
    "**\tRC:1",
    "*-------",
    "BBS2",
    "*-------",
    Sjis("***WEEK:月金:3"),
    "**TT:FOTO",
    "***/Foto",
    "**\tP@:960301/7:MES",
    "**\tP@:960301/7:LIB",
    "***WEEK:OUT",
    "*-------",
    "FORUM:NEWS",
    "*END----",
    "MCHK",
    "**KEEP",
    Sjis("WEEK:月:3"),
});

const std::string kEveryLineKindSaved = CrLf({
    "CRT:OFF",
    "SCADATE:999",
    "*-------",
    "MODE:CTRL:ON MENU:OFF PAGE:ON READ:N",
    "@:BILL",
    "@:TIME",
    "NEW",
    "\tNEW:1",
    "\t@:NEW:3",
    "\tP@:960301:NEW:4",
    // MAIL
    "*-------",
    "**TT:FORUM:MAIL",
    "***/Mail",
    // BBS, the first with its board file
    "*-------",
    "**TT:BBS",
    "***/B",
    "**\tSCANEW:1",
    "**\tSCAID:ABC",
    "**\tSCAKEY:KEY",
    "**\tSCA:2",
    "**\tREA:3",
    "**\tDEL:4",
    "**\t@:WRI",
    "*-------",
    "BBS",
    Sjis("*/ＢＢＳ"),
    // HP
    "*-------",
    Sjis("WEEK:月水:3"),
    "HP:AREA1:SECRET",
    "*/Home page",
    "\tOPME:1",
    "\tDEL:2",
    "\tTITLNEW",
    "\tREANEW",
    "\tGUE",
    "\t@:WRI:SECRET.NEW",
    "WEEK:OUT",
    // PATIO
    "*-------",
    "T:PATIO:PAT1 PASS",
    Sjis("*/ＰＡＴＩＯ PAT1"),
    "\tDEL:1:5",
    "\tRC:1:6",
    "\tRTN:1",
    "\tMRE",
    "\tGUE",
    // forums
    "*-------",
    "FORUM:SPORTS",
    "*/My sports",
    "\tP@:960305/14:MES",
    "\tANN",
    "\tANN:3",
    "\t@:ANN:4",
    "\tBUL",
    "\tBUL:1",
    "\tRC:5",
    "\tP@:960301:RC:6",
    "\tRTN:2",
    "\tMDN:7:BPL",
    "\tMD:8:BPL",
    "\tRD:9",
    "\tP@:960310/7:LIB",
    "\tSCA:3:999",
    "\t^@:SCA:4:960215",
    "\tDOW:3:FILE.ANN",
    "\t@:WRI",
    "*-------",
    Sjis("***WEEK:月金:3"),
    "**TT:FOTO",
    "***/Foto",
    "**\tP@:960301/7:MES",
    "**\tP@:960301/7:LIB",
    "***WEEK:OUT",
    "*-------",
    "FORUM:NEWS",
    Sjis("*/フォーラム NEWS"),
    "\tP@:960227/7:MES",  // the list file's date + 7 days
    "\tP@:960301/7:LIB",  // no list file: stamped with today
    "*END----",
    "MCHK",
    "**KEEP",
    Sjis("WEEK:月:3"),
});

void WritePreparedFiles(const ScriptWorld& world) {
  world.Write("\\V\\FORUM\\SPORTS.M3", "post\r\n/POST\r\n");
  world.Write("\\V\\PH\\SECRET.NEW", "x");
  world.Write("\\V\\PH\\BBS.1", "x");
  world.Write("\\V\\ML\\NEWS.MES", "1 room\r\n");
  world.Touch("\\V\\ML\\NEWS.MES", platform::LocalNoon(1996, 2, 20));
}

TEST(PatrolScript, SavesEveryLineKindInItsOwnLayout) {
  ScriptWorld world;
  world.Write(kScriptPath, kEveryLineKind);
  WritePreparedFiles(world);
  EXPECT_EQ(LoadAndSave(world), kEveryLineKindSaved);
  // What the writer wrote reads back as the same settings: a second round changes nothing.
  EXPECT_EQ(LoadAndSave(world), kEveryLineKindSaved);
}

TEST(PatrolScript, ReadsEntriesWithTheirKindsSchedulesAndLabels) {
  ScriptWorld world;
  world.Write(kScriptPath, kEveryLineKind);
  auto loaded = LoadScript();
  ASSERT_TRUE(loaded->ok);
  const PatrolScript& s = loaded->script;
  EXPECT_EQ(s.headerLines, (std::vector<std::string>{"CRT:OFF", "SCADATE:999"}));
  EXPECT_EQ(s.footerLines, (std::vector<std::string>{"MCHK", "**KEEP", Sjis("WEEK:月:3")}));
  EXPECT_EQ(s.newsItems, "1 @:3 P@:960301:4");
  EXPECT_TRUE(s.modeLine && s.ctrlOn && !s.menuOn && s.pageOn && s.readByNumber && s.bill && s.clock && s.news);
  ASSERT_EQ(s.EntryCount(), 8u);
  struct Expected {
    std::string name;
    bool forum, hp, patio, bbs, mail;
    int16_t mode;
    std::string days;
  } expected[] = {
      {"SPORTS", true, false, false, false, false, 0, ""},
      {"AREA1:SECRET", false, true, false, false, false, 3, Sjis("月水:3")},
      {"PAT1 PASS", false, false, true, false, false, 1, ""},
      {"BBS", false, false, false, true, false, 2, ""},
      {"MAIL", false, false, false, false, true, 2, ""},
      {"BBS", false, false, false, true, false, 0, ""},
      {"FOTO", true, false, false, false, false, 2, Sjis("月金:3")},
      {"NEWS", true, false, false, false, false, 0, ""},
  };
  for (size_t i = 0; i < std::size(expected); ++i) {
    const ForumEntry& e = *s.EntryAt(i);
    const Expected& x = expected[i];
    EXPECT_EQ(e.name, x.name);
    EXPECT_EQ(e.IsForum(), x.forum) << x.name;
    EXPECT_EQ(bool(e.isHp), x.hp) << x.name;
    EXPECT_EQ(bool(e.isPatio), x.patio) << x.name;
    EXPECT_EQ(bool(e.isBbs), x.bbs) << x.name;
    EXPECT_EQ(bool(e.isMail), x.mail) << x.name;
    EXPECT_EQ(e.patrolMode, x.mode) << x.name;
    EXPECT_EQ(e.weekDays, x.days) << x.name;
  }
  EXPECT_EQ(s.EntryAt(1)->annItems, "SECRET.NEW");
  EXPECT_EQ(s.EntryAt(2)->annItems, "PASS.NEW");
  EXPECT_EQ(s.EntryAt(0)->dowItems, "3:FILE.ANN");
  EXPECT_EQ(s.EntryAt(4)->rcItems, "");  // the MAIL entry keeps no command
}

TEST(PatrolScript, ReportsTheLinesItDrops) {
  ScriptWorld world;
  world.Write(kScriptPath, kEveryLineKind);
  auto loaded = LoadScript();
  ASSERT_TRUE(loaded->ok);
  std::vector<std::tuple<long, DropReason, std::string>> dropped;
  for (const DroppedLine& d : loaded->dropped) dropped.emplace_back(d.lineNumber, d.reason, d.text);
  using R = DropReason;
  EXPECT_EQ(dropped, (decltype(dropped){
                         {3, R::EmptyLine, ""},
                         {5, R::Comment, "* a comment"},
                         {13, R::UnknownGlobalLine, "STRANGE"},
                         {34, R::UnknownCommand, "FOO:1"},
                         {35, R::Comment, "RC:7\t*NOP"},
                         {36, R::EmptyLine, ""},
                         {67, R::MailCommand, "RC:1"},
                     }));
  EXPECT_EQ(loaded->script.EntryAt(0)->rcItems, "5 P@:960301:6");
}

TEST(PatrolScript, ReadsTheEdgesOfTheFileLayout) {
  struct Case {
    std::string name, in, saved;
  } cases[] = {
      {"empty file", "", CrLf({"*-------", "*END----"})},
      {"no separator", CrLf({"A", "B"}), CrLf({"A", "B", "*-------", "*END----"})},
      {"no end marker", CrLf({"*---", "FORUM:X", "*/x", "\tP@:960301/7:MES", "\tP@:960301/7:LIB"}),
       CrLf({"*-------", "*-------", "FORUM:X", "*/x", "\tP@:960301/7:MES", "\tP@:960301/7:LIB", "*END----"})},
      {"NEW: without its tab sets NEW only", CrLf({"*---", "NEW:5", "*END"}),
       CrLf({"*-------", "NEW", "*END----"})},
      {"*/ before the first entry is dropped", CrLf({"*---", "*/lost", "*END"}), CrLf({"*-------", "*END----"})},
      {"a global line after an entry goes to the entry", CrLf({"*---", "BBS", "@:BILL", "*END"}),
       CrLf({"*-------", "*-------", "BBS", Sjis("*/ＢＢＳ"), "*END----"})},
      {"any BBS line starts the BBS entry", CrLf({"*---", "BBSX:1", "*END"}),
       CrLf({"*-------", "*-------", "BBS", Sjis("*/ＢＢＳ"), "*END----"})},
      {"a line beginning with F is a forum named by it", CrLf({"*---", "FX", "\tP@:1/7:MES", "\tP@:1/7:LIB", "*END"}),
       CrLf({"*-------", "*-------", "FX", Sjis("*/フォーラム FX"), "\tP@:1/7:MES", "\tP@:1/7:LIB", "*END----"})},
      {"a line with F inside an entry starts the next",
       CrLf({"*---", "BBS", "  F2", "FA", "*END"}),
       CrLf({"*-------", "*-------", "BBS", Sjis("*/ＢＢＳ"), "*-------", "FA", Sjis("*/フォーラム FA"),
             "\tP@:960301/7:MES", "\tP@:960301/7:LIB", "*END----"})},
      {"an unclosed WEEK: line puts later entries on days",
       CrLf({"*---", Sjis("WEEK:月:3"), "BBS", "T:BBS", "*END"}),
       CrLf({"*-------", "*-------", Sjis("WEEK:月:3"), "BBS", Sjis("*/ＢＢＳ"), "WEEK:OUT", "*-------",
             Sjis("*WEEK:月:3"), "T:BBS", Sjis("*/ＢＢＳ"), "*WEEK:OUT", "*END----"})},
      {"mode 3 with \":3\" alone", CrLf({"*---", "WEEK::3", "BBS", "*END"}),
       CrLf({"*-------", "*-------", "WEEK::3", "BBS", Sjis("*/ＢＢＳ"), "WEEK:OUT", "*END----"})},
      {"MAIL takes no days", CrLf({"*---", Sjis("WEEK:月:3"), "FORUM:MAIL", "*END"}),
       CrLf({"*-------", "*-------", "**TT:FORUM:MAIL", Sjis("***/フォーラム MAIL"), "*END----"})},
      {"a 200-byte header line is two lines", std::string(200, 'h') + "\r\n",
       CrLf({std::string(127, 'h'), std::string(73, 'h'), "*-------", "*END----"})},
      {"a long command line is a command and a dropped rest",
       CrLf({"*---", "FX", "\tP@:1/7:MES", "\tP@:1/7:LIB", "\tRC:" + std::string(150, '7'), "*END"}),
       CrLf({"*-------", "*-------", "FX", Sjis("*/フォーラム FX"), "\tP@:1/7:MES", "\tRC:" + std::string(123, '7'),
             "\tP@:1/7:LIB", "*END----"})},
      {"a long head line starts two entries", CrLf({"*---", "BBS" + std::string(197, 'F'), "*END"}),
       CrLf({"*-------", "*-------", "BBS", Sjis("*/ＢＢＳ"), "*-------", std::string(73, 'F'),
             Sjis("*/フォーラム ") + std::string(73, 'F'), "\tP@:960301/7:MES", "\tP@:960301/7:LIB", "*END----"})},
      {"MODE defaults", CrLf({"*---", "MODE:", "*END"}), CrLf({"*-------", "MODE:MENU:OFF PAGE:OFF READ:P", "*END----"})},
      {"MODE options", CrLf({"*---", "MODE:MENU:ON READ:N", "*END"}),
       CrLf({"*-------", "MODE:MENU:ON PAGE:OFF READ:N", "*END----"})},
  };
  for (const Case& c : cases) {
    ScriptWorld world;
    world.Write(kScriptPath, c.in);
    EXPECT_EQ(LoadAndSave(world), c.saved) << c.name;
  }
}

TEST(PatrolScript, MakesTheDefaultScriptOnlyWhenTheFileIsMissing) {
  ScriptWorld world;
  auto loaded = LoadScript();
  ASSERT_TRUE(loaded->ok);
  EXPECT_EQ(world.Read(kScriptPath), "");  // created empty at once
  EXPECT_EQ(loaded->script.headerLines, (std::vector<std::string>{"CRT:OFF", "SCADATE:999"}));
  EXPECT_EQ(loaded->script.footerLines,
            (std::vector<std::string>{"MCHK", Sjis("WEEK:月:3"), "\tBILL", "WEEK:OFF", "CRT:ON", "LCUT:FIN"}));
  EXPECT_EQ(loaded->script.EntryCount(), 0u);
  ASSERT_TRUE(loaded->script.Save());
  EXPECT_EQ(world.Read(kScriptPath),
            CrLf({"CRT:OFF", "SCADATE:999", "*-------", "*END----", "MCHK", Sjis("WEEK:月:3"), "\tBILL", "WEEK:OFF",
                  "CRT:ON", "LCUT:FIN"}));
}

TEST(PatrolScript, FailsWithoutTouchingAScriptThatCannotBeRead) {
  ScriptWorld world;
  world.MakeDir(kScriptPath);  // a folder where the script should be
  auto loaded = LoadScript();
  EXPECT_FALSE(loaded->ok);
  EXPECT_EQ(loaded->script.LastLoadError(), LoadError::Unreadable);
  EXPECT_TRUE(std::filesystem::is_directory(world.Host(kScriptPath)));
  EXPECT_TRUE(loaded->script.headerLines.empty());
  EXPECT_FALSE(loaded->script.Save());  // a folder is never replaced by a file
  EXPECT_TRUE(std::filesystem::is_directory(world.Host(kScriptPath)));
  EXPECT_FALSE(LoadErrorText(LoadError::Unreadable).empty());
}

// Run by an ordinary user: root reads every file.
TEST(PatrolScript, FailsOnAFileWithoutReadPermission) {
  ScriptWorld world;
  world.Write(kScriptPath, "KEEP\r\n");
  for (std::filesystem::path dir = world.Host(kScriptPath).parent_path(); dir != world.Root().parent_path();
       dir = dir.parent_path())
    ::chmod(dir.c_str(), 0777);
  ::chmod(world.Host(kScriptPath).c_str(), 0222);
  int status = testing::RunInChild(
      [] {
        auto loaded = LoadScript();
        if (loaded->ok) return 1;
        return loaded->script.LastLoadError() == LoadError::Unreadable ? 0 : 2;
      },
      true);
  EXPECT_EQ(status, 0);
  ::chmod(world.Host(kScriptPath).c_str(), 0600);
  EXPECT_EQ(world.Read(kScriptPath), "KEEP\r\n");
}

TEST(PatrolScript, FailsWhenTheMissingScriptCannotBeCreated) {
  ScriptWorld world;
  PatrolScript script;
  ScriptWorld::Configure(script);
  script.scriptDir = "C:\\NOWHERE\\";
  EXPECT_FALSE(script.Load());
  EXPECT_EQ(script.LastLoadError(), LoadError::NotCreated);
}

TEST(PatrolScript, KeepsEveryAnnouncementThroughASave) {
  ScriptWorld world;
  world.Write(kScriptPath, CrLf({"*---", "\tNEW:1", "\tNEW:2 3", "\t@:NEW:4", "\tP@:960301:NEW:5", "\tNEW:", "*END"}));
  auto loaded = LoadScript();
  EXPECT_EQ(loaded->script.newsItems, "1 2 3 @:4 P@:960301:5");
  EXPECT_EQ(LoadAndSave(world),
            CrLf({"*-------", "\tNEW:1", "\tNEW:2", "\tNEW:3", "\t@:NEW:4", "\tP@:960301:NEW:5", "*END----"}));
  EXPECT_EQ(LoadScript()->script.newsItems, "1 2 3 @:4 P@:960301:5");
}

TEST(PatrolScript, GroupsEntriesByKindInFiveRounds) {
  ScriptWorld world;
  world.Write("\\V\\PH\\BBS.1", "x");
  world.Write(kScriptPath, CrLf({"*---", "FORUM:F1", "*/f1", "\tP@:1/7:MES", "\tP@:1/7:LIB", "HP:H1", "*/h1", "BBS",
                                 "*/b1", "FORUM:MAIL", "*/m1", "BBS", "*/b2", "*END"}));
  {
    auto loaded = LoadScript();  // the list in memory keeps the file's order
    EXPECT_EQ(loaded->script.EntryAt(0)->name, "F1");
    EXPECT_EQ(loaded->script.EntryAt(3)->name, "MAIL");
  }
  EXPECT_EQ(LoadAndSave(world),
            CrLf({"*-------", "*-------", "**TT:FORUM:MAIL", "***/m1", "*-------", "BBS", "*/b1", "\t@:WRI",
                  "*-------", "BBS", "*/b2", "*-------", "HP:H1", "*/h1", "*-------", "F1", "*/f1", "\tP@:1/7:MES",
                  "\tP@:1/7:LIB", "*END----"}));
}

// A read error part way through the script: the load fails, keeps nothing of what it read,
// and the file is left as it is.
TEST(PatrolScript, AReadErrorPartWayFailsTheLoad) {
  ScriptWorld world;
  world.Write(kScriptPath, kEveryLineKind);
  namespace faults = platform::faults;
  testing::ForEachFailingCall(
      faults::Op::Read,
      [](testing::Failure& none) {
        none.Arm();
        ASSERT_TRUE(LoadScript()->ok);
        ASSERT_GT(faults::Count(faults::Op::Read), 10);
      },
      [](testing::Failure& failure) {
        failure.Arm();
        auto loaded = LoadScript();
        faults::Clear();
        EXPECT_FALSE(loaded->ok);
        EXPECT_EQ(loaded->script.LastLoadError(), LoadError::ReadFailed);
        EXPECT_EQ(loaded->script.EntryCount(), 0u);
        EXPECT_TRUE(loaded->script.headerLines.empty());
      });
  EXPECT_EQ(world.Read(kScriptPath), kEveryLineKind);
}

TEST(PatrolScript, SaveLeavesTheOldFileOnEveryFailedWriteOrRename) {
  ScriptWorld world;
  world.Write(kScriptPath, kEveryLineKind);
  WritePreparedFiles(world);
  namespace faults = platform::faults;
  for (faults::Op op : {faults::Op::Write, faults::Op::Rename}) {
    bool saved = false;
    testing::ForEachFailure(
        op,
        [&](testing::Failure& failure) {
          auto loaded = LoadScript();
          EXPECT_TRUE(loaded->ok);
          failure.Arm();
          saved = loaded->script.Save();
          return saved;
        },
        [&](const testing::Failure&) {
          ASSERT_EQ(world.Read(kScriptPath), kEveryLineKind);
          // No temporary file is left beside the script.
          size_t files = 0;
          for ([[maybe_unused]] auto& f : std::filesystem::directory_iterator(world.Host("\\V"))) ++files;
          ASSERT_EQ(files, 6u);  // TEST.DAT and the five folders
        },
        9999);
    ASSERT_TRUE(saved);
    EXPECT_EQ(world.Read(kScriptPath), kEveryLineKindSaved);
    world.Write(kScriptPath, kEveryLineKind);
  }
}

TEST(PatrolScript, SaveListsEveryFolderAtMostOnce) {
  ScriptWorld world;
  std::string script = "*---\r\n";
  for (int i = 0; i < 200; ++i) {
    std::string name = "FOR" + std::to_string(i);
    script += "FORUM:" + name + "\r\n\tSCA:T1-3\r\n";
    world.Write("\\V\\FORUM\\" + name + (i % 2 ? ".M1" : ".TXT"), "x");
    world.Write("\\V\\ML\\" + name + ".MES", "x");
  }
  world.Write(kScriptPath, script + "*END\r\n");
  auto loaded = LoadScript();
  ASSERT_TRUE(loaded->ok);
  long before = platform::Dos().ListingCount();
  ASSERT_TRUE(loaded->script.Save());
  EXPECT_EQ(platform::Dos().ListingCount() - before, 3);  // FORUM, ML and SCAN
}

TEST(PatrolScript, SurvivesBadInput) {
  std::string garbage;
  for (int i = 0; i < 5000; ++i) garbage += static_cast<char>((i * 7919 + 13) % 256);
  const std::string cases[] = {
      garbage,
      std::string("*---\r\nFORUM:A\0B\r\n\tRC:1\0\r\n*END\r\n", 31),
      "*---\rFORUM:A\r\tRC:1\r*END\r",
      "*---\r\nFORUM:\x82\r\n\tRC:\xFF\xFE\x81\r\n\x81*END\r\n",
      std::string(10 * 1024 * 1024, 'h') + "\r\n*---\r\n" + std::string(10 * 1024 * 1024, 'x') + "\r\n*END\r\n",
      "*---\r\nHP:\r\nPATIO:\r\n\t\r\n  \r\nF\r\n\tSCA:T\r\n\tSCA:T-\r\n\tSCA:T99999999999999999999-1\r\n*END\r\n",
  };
  for (const std::string& input : cases) {
    ScriptWorld world;
    world.Write(kScriptPath, input);
    auto loaded = LoadScript();
    EXPECT_TRUE(loaded->ok);
    EXPECT_TRUE(loaded->script.Save());
    auto again = LoadScript();
    EXPECT_TRUE(again->ok);
  }
}

TEST(PatrolScript, EditsTheEntryList) {
  PatrolScript script;
  for (const char* name : {"A", "B", "C"}) {
    auto entry = std::make_unique<ForumEntry>();
    entry->name = name;
    script.AppendEntry(std::move(entry));
  }
  auto names = [&] {
    std::string all;
    for (size_t i = 0; i < script.EntryCount(); ++i) all += script.EntryAt(i)->name;
    return all;
  };
  EXPECT_EQ(script.EntryAt(3), nullptr);
  EXPECT_EQ(script.FindEntry("B"), script.EntryAt(1));
  EXPECT_EQ(script.FindEntry("b"), nullptr);
  EXPECT_TRUE(script.MoveEntryDown(0));
  EXPECT_EQ(names(), "BAC");
  EXPECT_FALSE(script.MoveEntryDown(2));
  EXPECT_FALSE(script.MoveEntryUp(0));
  EXPECT_TRUE(script.MoveEntry(2, 0));
  EXPECT_EQ(names(), "CBA");
  auto d = std::make_unique<ForumEntry>();
  d->name = "D";
  EXPECT_EQ(script.InsertEntryAt(1, std::move(d)), 1u);
  EXPECT_EQ(names(), "CDBA");
  EXPECT_FALSE(script.IsModified());
  EXPECT_FALSE(script.DeleteEntryAt(4));
  EXPECT_FALSE(script.IsModified());
  EXPECT_TRUE(script.DeleteEntryAt(0));
  EXPECT_EQ(names(), "DBA");
  EXPECT_TRUE(script.IsModified());
}

TEST(PatrolScript, CountsChangedEntriesButNotTheMailEntry) {
  PatrolScript script;
  auto mail = std::make_unique<ForumEntry>();
  mail->isMail = 1;
  mail->changed = 1;
  script.AppendEntry(std::move(mail));
  EXPECT_FALSE(script.IsModified());
  script.AppendEntry(std::make_unique<ForumEntry>());
  script.EntryAt(1)->changed = 1;
  EXPECT_TRUE(script.IsModified());
}

TEST(PatrolScript, ResetClearsTheGlobalsAndGivesTheDefaultFont) {
  PatrolScript script;
  script.modified = script.bill = script.news = 1;
  script.newsItems = "1";
  script.editFont.face = "X";
  script.id = "KEEP";
  script.Reset();
  EXPECT_FALSE(script.modified || script.bill || script.news);
  EXPECT_EQ(script.newsItems, "");
  EXPECT_EQ(script.id, "KEEP");
  EXPECT_EQ(script.editFont, DefaultEditFont());
  EXPECT_EQ(script.editFont.charset, 128);
}

}  // namespace
}  // namespace tesselin

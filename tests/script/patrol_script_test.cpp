/*
 * Checks how a patrol script is read into a PatrolScript, changed there and written back. Tests
 * with files lay them out in a ScriptWorld, usually load through LoadScript, and then compare the
 * fields in memory or the bytes that Save leaves on disk; the world must exist before the load,
 * since the script's paths point into it. Some tests make single reads, writes or renames fail, to
 * show that a failed load keeps no entries and a failed save leaves the old file. The last three
 * work on a PatrolScript in memory, without files.
 */
#include "script/patrol_script.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/dos_fs.h"
#include "platform/faults.h"
#include "script_world.h"
#include "support/case_folders.h"
#include "support/child_process.h"
#include "support/failing_calls.h"

namespace tesselin {
namespace {

using platform::Sjis;
using testing::CrLf;
using testing::kScriptPath;
using testing::ScriptWorld;

struct Loaded {
  PatrolScript script;
  bool ok = false;
  std::vector<DroppedLine> dropped;
};

// Each call builds a new PatrolScript, so a second call sees what is on disk and nothing of the
// first one's memory. Configure comes before Load because it sets the folder in which Load looks
// for the file.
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

// A script with every line kind, in an order the writer does not keep, its prepared files,
// and what a save makes of it.
const std::filesystem::path kEveryLineKind = testing::CaseFolder("script", "every-line-kind");
std::string EveryLineKind() { return testing::CaseFile(kEveryLineKind, "input/V/TEST.DAT"); }
std::string EveryLineKindSaved() { return testing::CaseFile(kEveryLineKind, "expected/V/TEST.DAT"); }

// The names must match the words in the dropped.txt files letter by letter. A reason without a
// case here comes out as "?", which differs from every named one.
const char* ReasonName(DropReason reason) {
  switch (reason) {
    case DropReason::EmptyLine:
      return "EmptyLine";
    case DropReason::Comment:
      return "Comment";
    case DropReason::UnknownGlobalLine:
      return "UnknownGlobalLine";
    case DropReason::UnknownCommand:
      return "UnknownCommand";
    case DropReason::MailCommand:
      return "MailCommand";
  }
  return "?";
}

// The dropped lines as a case folder's dropped.txt lists them: "NUMBER REASON TEXT" CR LF.
std::string DroppedText(const std::vector<DroppedLine>& dropped) {
  std::string text;
  for (const DroppedLine& line : dropped) {
    text += std::to_string(line.lineNumber) + " " + ReasonName(line.reason);
    if (!line.text.empty()) text += " " + line.text;
    text += "\r\n";
  }
  return text;
}

// Each case of tests/cases/script: the script of input/ loads, dropping the lines of
// dropped.txt (none without it), and its save gives expected/; a second load and save
// writes the same bytes again.
TEST(PatrolScript, LoadsAndSavesEveryCaseFolder) {
  for (const std::filesystem::path& folder : testing::CaseFolders("script")) {
    SCOPED_TRACE(folder.filename().string());
    ScriptWorld world;
    testing::CopyInput(folder, world);
    auto loaded = LoadScript();
    ASSERT_TRUE(loaded->ok);
    EXPECT_EQ(DroppedText(loaded->dropped), testing::CaseFile(folder, "dropped.txt"));
    ASSERT_TRUE(loaded->script.Save());
    testing::ExpectOutput(folder, world);
    EXPECT_EQ(LoadAndSave(world), testing::CaseFile(folder, "expected/V/TEST.DAT"));
  }
}

TEST(PatrolScript, ReadsEntriesWithTheirKindsSchedulesAndLabels) {
  ScriptWorld world;
  world.Write(kScriptPath, EveryLineKind());
  auto loaded = LoadScript();
  ASSERT_TRUE(loaded->ok);
  const PatrolScript& s = loaded->script;
  EXPECT_EQ(s.headerLines, (std::vector<std::string>{"CRT:OFF", "SCADATE:999"}));
  EXPECT_EQ(s.footerLines, (std::vector<std::string>{"MCHK", "**KEEP", Sjis("WEEK:月:3")}));
  EXPECT_EQ(s.newsItems, "1 @:3 P@:960301:4");
  EXPECT_TRUE(s.modeLine && s.ctrlOn && !s.menuOn && s.pageOn && s.readByNumber && s.bill && s.clock && s.news);
  ASSERT_EQ(s.EntryCount(), 8u);
  // The rows follow the order of the file, and in each of them exactly one of the five kinds is
  // true. BBS stands twice because a second BBS block is an entry of its own and is not merged
  // with the first.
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
  EXPECT_EQ(s.EntryAt(0)->rcItems, "5 P@:960301:6");
  EXPECT_EQ(s.EntryAt(4)->rcItems, "");  // the MAIL entry keeps no command
}

TEST(PatrolScript, ReadsTheEdgesOfTheFileLayout) {
  // A line is taken up to 127 bytes and the rest is read as a further line, so 200 bytes give 127
  // and 73. "\tRC:" is 4 bytes, so 123 of the 150 digits stay with the command and the other 27
  // are dropped. BBS with 197 Fs makes 200 bytes as well: the first 127 give a BBS entry, and the
  // remaining 73 begin with F and become a forum.
  struct Case {
    std::string name, in, saved;
  } cases[] = {
      {"empty file", "", CrLf({"*-------", "*END----"})},
      {"no separator", CrLf({"A", "B"}), CrLf({"A", "B", "*-------", "*END----"})},
      {"no end marker", CrLf({"*---", "FORUM:X", "*/x", "\tP@:960301/7:MES", "\tP@:960301/7:LIB"}),
       CrLf({"*-------", "*-------", "FORUM:X", "*/x", "\tP@:960301/7:MES", "\tP@:960301/7:LIB", "*END----"})},
      {"NEW: without its tab sets NEW only", CrLf({"*---", "NEW:5", "*END"}), CrLf({"*-------", "NEW", "*END----"})},
      {"*/ before the first entry is dropped", CrLf({"*---", "*/lost", "*END"}), CrLf({"*-------", "*END----"})},
      {"a global line after an entry goes to the entry", CrLf({"*---", "BBS", "@:BILL", "*END"}),
       CrLf({"*-------", "*-------", "BBS", Sjis("*/ＢＢＳ"), "*END----"})},
      {"any BBS line starts the BBS entry", CrLf({"*---", "BBSX:1", "*END"}),
       CrLf({"*-------", "*-------", "BBS", Sjis("*/ＢＢＳ"), "*END----"})},
      {"a line beginning with F is a forum named by it", CrLf({"*---", "FX", "\tP@:1/7:MES", "\tP@:1/7:LIB", "*END"}),
       CrLf({"*-------", "*-------", "FX", Sjis("*/フォーラム FX"), "\tP@:1/7:MES", "\tP@:1/7:LIB", "*END----"})},
      {"a line with F inside an entry starts the next", CrLf({"*---", "BBS", "  F2", "FA", "*END"}),
       CrLf({"*-------", "*-------", "BBS", Sjis("*/ＢＢＳ"), "*-------", "FA", Sjis("*/フォーラム FA"),
             "\tP@:960301/7:MES", "\tP@:960301/7:LIB", "*END----"})},
      {"an unclosed WEEK: line puts later entries on days", CrLf({"*---", Sjis("WEEK:月:3"), "BBS", "T:BBS", "*END"}),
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
      {"MODE defaults", CrLf({"*---", "MODE:", "*END"}),
       CrLf({"*-------", "MODE:MENU:OFF PAGE:OFF READ:P", "*END----"})},
      {"MODE options", CrLf({"*---", "MODE:MENU:ON READ:N", "*END"}),
       CrLf({"*-------", "MODE:MENU:ON PAGE:OFF READ:N", "*END----"})},
  };
  for (const Case& c : cases) {
    ScriptWorld world;
    world.Write(kScriptPath, c.in);
    // A forum whose block has no MES and LIB lines gets both in the save, dated 960301, while
    // lines already there keep their own date, such as P@:1/7.
    EXPECT_EQ(LoadAndSave(world), c.saved) << c.name;
  }
}

TEST(PatrolScript, MakesTheDefaultScriptOnlyWhenTheFileIsMissing) {
  ScriptWorld world;
  // With no file, Load sets the defaults in memory but leaves an empty file on disk. Save is what
  // writes them out, so loading again before a save would read the empty file, which gives no
  // header or footer lines, as the "empty file" case above shows.
  auto loaded = LoadScript();
  ASSERT_TRUE(loaded->ok);
  EXPECT_EQ(world.Read(kScriptPath), "");  // created empty at once
  EXPECT_EQ(loaded->script.headerLines, (std::vector<std::string>{"CRT:OFF", "SCADATE:999"}));
  EXPECT_EQ(loaded->script.footerLines,
            (std::vector<std::string>{"MCHK", Sjis("WEEK:月:3"), "\tBILL", "WEEK:OFF", "CRT:ON", "LCUT:FIN"}));
  EXPECT_EQ(loaded->script.EntryCount(), 0u);
  ASSERT_TRUE(loaded->script.Save());
  EXPECT_EQ(world.Read(kScriptPath), CrLf({"CRT:OFF", "SCADATE:999", "*-------", "*END----", "MCHK", Sjis("WEEK:月:3"),
                                           "\tBILL", "WEEK:OFF", "CRT:ON", "LCUT:FIN"}));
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
  // Opens every folder from the script's up to and including the world's root, so that no folder
  // of the world keeps the child out and the script's own mode decides. The walk relies on the
  // script lying below the root, or it would never meet the root's parent.
  for (std::filesystem::path dir = world.Host(kScriptPath).parent_path(); dir != world.Root().parent_path();
       dir = dir.parent_path())
    ::chmod(dir.c_str(), 0777);
  ::chmod(world.Host(kScriptPath).c_str(), 0222);
  // The child answers by its exit status, since a check failing in another process would not count
  // here: 0 for the expected error, 1 if the load went through, 2 if it failed for another reason.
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
  // Set after Configure, which would put the usual folder back. The world has no NOWHERE folder,
  // so the script cannot be made there, and the load must fail instead of giving the default
  // script.
  script.scriptDir = "C:\\NOWHERE\\";
  EXPECT_FALSE(script.Load());
  EXPECT_EQ(script.LastLoadError(), LoadError::NotCreated);
}

TEST(PatrolScript, KeepsEveryAnnouncementThroughASave) {
  ScriptWorld world;
  // Numbers on one line are split, so "\tNEW:2 3" gives the items 2 and 3, and a bare "\tNEW:"
  // gives none. A prefix stays with its item: "\tP@:960301:NEW:5" is held as "P@:960301:5". The
  // save turns each item back into a line of its own.
  world.Write(kScriptPath, CrLf({"*---", "\tNEW:1", "\tNEW:2 3", "\t@:NEW:4", "\tP@:960301:NEW:5", "\tNEW:", "*END"}));
  auto loaded = LoadScript();
  EXPECT_EQ(loaded->script.newsItems, "1 2 3 @:4 P@:960301:5");
  EXPECT_EQ(LoadAndSave(world),
            CrLf({"*-------", "\tNEW:1", "\tNEW:2", "\tNEW:3", "\t@:NEW:4", "\tP@:960301:NEW:5", "*END----"}));
  EXPECT_EQ(LoadScript()->script.newsItems, "1 2 3 @:4 P@:960301:5");
}

// A save groups the entries by kind in five rounds (the case folder five-rounds); the list
// in memory keeps the file's order.
TEST(PatrolScript, TheListInMemoryKeepsTheFileOrder) {
  ScriptWorld world;
  testing::CopyInput(testing::CaseFolder("script", "five-rounds"), world);
  auto loaded = LoadScript();
  ASSERT_TRUE(loaded->ok);
  EXPECT_EQ(loaded->script.EntryAt(0)->name, "F1");
  EXPECT_EQ(loaded->script.EntryAt(3)->name, "MAIL");
}

// A read error part way through the script: the load fails, keeps nothing of what it read,
// and the file is left as it is.
TEST(PatrolScript, AReadErrorPartWayFailsTheLoad) {
  ScriptWorld world;
  const std::string before = EveryLineKind();
  world.Write(kScriptPath, before);
  namespace faults = platform::faults;
  testing::ForEachFailingCall(
      faults::Op::Read,
      [](testing::Failure& none) {
        // The round without a failure proves that this script loads and takes more than ten reads,
        // so the failing rounds also reach calls well after the first.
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
        // Entries read before the failure must go too, since saving half a script would lose the
        // rest of the file.
        EXPECT_EQ(loaded->script.EntryCount(), 0u);
        EXPECT_TRUE(loaded->script.headerLines.empty());
      });
  EXPECT_EQ(world.Read(kScriptPath), before);
}

// The stamp of the script is taken as it is read and as it is written, not by reading the
// file again: it must still hold every byte, those behind a Ctrl-Z included, so that an edit
// within one tick of the clock shows.
TEST(PatrolScript, TheStampOfAReadOrAWriteHoldsEveryByte) {
  ScriptWorld world;
  // The Ctrl-Z and the tail are separate literals because a hex escape takes every hex digit that
  // follows it: in "\x1aa tail" the first a of the tail would become part of the escape.
  world.Write(kScriptPath, CrLf({"*-------", "FORUM:FONE", "*/One", "\tRC:5", "*END----"}) + "\x1a" + "a tail");
  auto loaded = LoadScript();
  ASSERT_TRUE(loaded->ok);
  EXPECT_TRUE(loaded->script.UnchangedOnDisk());
  world.EditInPlace(kScriptPath, "a tail", "a tale", true);
  EXPECT_FALSE(loaded->script.UnchangedOnDisk()) << "a change behind the Ctrl-Z";

  // Save without a callback does not compare first, so it replaces the file just edited. From then
  // on the stamp stands for the bytes written, and the checks below are made against those.
  ASSERT_TRUE(loaded->script.Save());
  EXPECT_TRUE(loaded->script.UnchangedOnDisk()) << "what the save wrote";
  world.EditInPlace(kScriptPath, "RC:5", "RC:6", true);
  EXPECT_FALSE(loaded->script.UnchangedOnDisk()) << "a change after the save";
  world.EditInPlace(kScriptPath, "RC:6", "RC:5", true);
  EXPECT_TRUE(loaded->script.UnchangedOnDisk()) << "the same bytes again";
}

// The command line compares the file on a thread of its own while the new one is written: a
// save no longer wanted then leaves the old file, and nothing beside it.
TEST(PatrolScript, ASaveNoLongerWantedLeavesTheOldFile) {
  ScriptWorld world;
  world.Write(kScriptPath, CrLf({"*-------", "FORUM:FONE", "*/One", "\tRC:5", "*END----"}));
  auto loaded = LoadScript();
  ASSERT_TRUE(loaded->ok);
  EXPECT_TRUE(loaded->script.UnchangedOnDiskLater().get());
  world.EditInPlace(kScriptPath, "RC:5", "RC:6", true);
  const std::string changed = world.Read(kScriptPath);
  // Started after the edit, so the comparison finds a difference. Save asks through the callback
  // and gives up on false. A std::future yields its value once, so this callback relies on being
  // called no more than once.
  std::future<bool> unchanged = loaded->script.UnchangedOnDiskLater();
  EXPECT_FALSE(loaded->script.Save([&] { return unchanged.get(); }));
  EXPECT_EQ(world.Read(kScriptPath), changed);
  size_t files = 0;
  for ([[maybe_unused]] auto& f : std::filesystem::directory_iterator(world.Host("\\V"))) ++files;
  EXPECT_EQ(files, 6u);  // TEST.DAT and the five folders
}

TEST(PatrolScript, SaveLeavesTheOldFileOnEveryFailedWriteOrRename) {
  ScriptWorld world;
  testing::CopyInput(kEveryLineKind, world);
  const std::string before = EveryLineKind();
  namespace faults = platform::faults;
  for (faults::Op op : {faults::Op::Write, faults::Op::Rename}) {
    bool saved = false;
    testing::ForEachFailure(
        op,
        [&](testing::Failure& failure) {
          // Each round loads anew and before Arm, so the armed failure falls on a call made by
          // Save and not on one made by Load.
          auto loaded = LoadScript();
          EXPECT_TRUE(loaded->ok);
          failure.Arm();
          saved = loaded->script.Save();
          return saved;
        },
        [&](const testing::Failure&) {
          ASSERT_EQ(world.Read(kScriptPath), before);
          // No temporary file is left beside the script.
          size_t files = 0;
          for ([[maybe_unused]] auto& f : std::filesystem::directory_iterator(world.Host("\\V"))) ++files;
          ASSERT_EQ(files, 6u);  // TEST.DAT and the five folders
        },
        9999);
    ASSERT_TRUE(saved);
    EXPECT_EQ(world.Read(kScriptPath), EveryLineKindSaved());
    // The rename rounds need the original script again, because their check compares the file with
    // it.
    world.Write(kScriptPath, before);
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
  // Taken after the load, so that only the listings made by Save are counted. A listing for each
  // entry would give hundreds instead of 3.
  long before = platform::Dos().ListingCount();
  ASSERT_TRUE(loaded->script.Save());
  EXPECT_EQ(platform::Dos().ListingCount() - before, 3);  // FORUM, ML and SCAN
}

TEST(PatrolScript, SurvivesBadInput) {
  std::string garbage;
  // 7919 is odd, so any 256 of these bytes in a row hold every byte value once, NUL, CR, LF and
  // Ctrl-Z among them. The first two are 13 and (7919 + 13) % 256 = 252.
  for (int i = 0; i < 5000; ++i) garbage += static_cast<char>((i * 7919 + 13) % 256);
  // The second text is built with its length, 31, because a string made from the bare literal
  // would stop at the first NUL. The others have lone CRs, cut double-byte characters, two lines
  // of 10 MB, names and commands with nothing behind them, and a scan number too large for 64
  // bits.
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
  // This is a move and not a swap: C is taken out of BAC and put in at 0, and the others follow in
  // their order, giving CBA. A swap would give CAB.
  EXPECT_TRUE(script.MoveEntry(2, 0));
  EXPECT_EQ(names(), "CBA");
  auto d = std::make_unique<ForumEntry>();
  d->name = "D";
  EXPECT_EQ(script.InsertEntryAt(1, std::move(d)), 1u);
  EXPECT_EQ(names(), "CDBA");
  // Appending, moving and inserting have not marked the script as modified, nor does a delete that
  // finds no entry at index 4. The delete that succeeds does.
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
  // The mail entry's mark is still set and still does not count; the mark on the second entry is
  // what makes the script modified.
  script.EntryAt(1)->changed = 1;
  EXPECT_TRUE(script.IsModified());
}

TEST(PatrolScript, ResetClearsTheGlobalsAndGivesTheDefaultFont) {
  PatrolScript script;
  script.modified = script.bill = script.news = 1;
  script.newsItems = "1";
  script.editFont.face = "X";
  // The ID is not among the globals that Reset clears, so it must come through while the flags,
  // news items and font are replaced.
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

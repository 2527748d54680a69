// A large script is read in parts on several threads, and its forum blocks are made there:
// what comes of it is what one reader and one writer make. The parts are made small here,
// so that a script of a few lines is cut into many.
#include <gtest/gtest.h>

#include "platform/codec.h"
#include "platform/faults.h"
#include "script/parts.h"
#include "script/patrol_script.h"
#include "script_world.h"
#include "support/case_folders.h"

namespace tesselin {
namespace {

using platform::Sjis;
using testing::CrLf;
using testing::kScriptPath;
using testing::ScriptWorld;

// The sizes in force while it lives.
class SizesInForce {
 public:
  explicit SizesInForce(const PartSizes& sizes) : saved_(Parts()) { Parts() = sizes; }
  ~SizesInForce() { Parts() = saved_; }
  SizesInForce(const SizesInForce&) = delete;
  SizesInForce& operator=(const SizesInForce&) = delete;

 private:
  PartSizes saved_;
};

PartSizes InOneGo() {
  PartSizes sizes;
  sizes.threads = 1;
  return sizes;
}

// Parts of about partBytes, runs of two entries, three threads.
PartSizes SmallParts(size_t partBytes) {
  return PartSizes{
      .threads = 3, .partBytes = partBytes, .inPartsFrom = 0, .longestPart = 4096, .runEntries = 2, .runsFrom = 2};
}

// Everything a load gives that a save, a check or the window shows.
struct Reading {
  bool ok = false;
  LoadError error = LoadError::None;
  std::string written;  // what a save writes
  std::string dropped, changes;
  long long bytesAfterEndMark = 0;
  long endMarkLine = 0;
  std::string entries;  // each entry's mode and days (the writer shows the days only for some)

  friend bool operator==(const Reading&, const Reading&) = default;
};

void PrintTo(const Reading& r, std::ostream* out) {
  *out << "ok " << r.ok << " error " << static_cast<int>(r.error) << " after Ctrl-Z " << r.bytesAfterEndMark
       << " at line " << r.endMarkLine << "\nentries " << r.entries << "\ndropped:\n"
       << r.dropped << "changes:\n"
       << r.changes << "written:\n"
       << r.written;
}

Reading Read(const PartSizes& sizes) {
  SizesInForce inForce(sizes);
  PatrolScript script;
  ScriptWorld::Configure(script);
  std::vector<DroppedLine> dropped;
  std::vector<ChangedLine> changes;
  Reading r;
  r.ok = script.Load(&dropped, &changes);
  r.error = script.LastLoadError();
  platform::TextWriter out;
  out.OpenMemory();
  script.WriteContent(out);
  r.written = out.TakeMemory();
  for (const DroppedLine& line : dropped)
    r.dropped += std::to_string(line.lineNumber) + " " + std::to_string(static_cast<int>(line.reason)) + " " +
                 line.text + "\n";
  for (const ChangedLine& line : changes)
    r.changes += std::to_string(line.lineNumber) + " " + std::to_string(static_cast<int>(line.kind)) + " " +
                 std::to_string(line.bytes) + " " + std::to_string(line.pieces) + " " + line.text + "\n";
  r.bytesAfterEndMark = script.BytesAfterEndMark();
  r.endMarkLine = script.EndMarkLine();
  for (size_t i = 0; i < script.EntryCount(); ++i)
    r.entries += std::to_string(script.EntryAt(i)->patrolMode) + script.EntryAt(i)->weekDays.str() + ";";
  return r;
}

// Forums named F0, F1, ... with a block of commands each.
std::string Forums(int from, int count, std::string_view commands = "\tP@:960301/7:MES\r\n\tP@:960301/7:LIB\r\n") {
  std::string text;
  for (int i = from; i < from + count; ++i)
    text += "*-------\r\nFORUM:F" + std::to_string(i) + "\r\n" + std::string(commands);
  return text;
}

const std::string kLong(200, 'x');

struct Script {
  const char* name;
  std::string text;
} const kScripts[] = {
    {"globals, then forums",
     CrLf({"CRT:OFF", "*---", "MODE:CTRL:ON", "@:BILL", "\tNEW:3", "NEW"}) + Forums(0, 30) + CrLf({"*END", "MCHK"})},
    {"lines of a header that begin with F", CrLf({"FIRST", "FOLLOWS", "*---"}) + Forums(0, 20) + "*END\r\n"},
    {"no body: every line is the header's", CrLf({"FIRST", "FOLLOWS", "FURTHER", "FINALLY", "FORUM:X", "FORUM:Y"})},
    {"week days in force over many entries",
     CrLf({"*---", Sjis("WEEK:月水:3")}) + Forums(0, 20) + "T:FORUM:ONCE\r\nTT:FORUM:PAUSED\r\nFORUM:MAIL\r\n" +
         Forums(20, 10) + CrLf({Sjis("*WEEK:火:3")}) + Forums(30, 10) + "WEEK:OUT\r\n" + Forums(40, 10) +
         CrLf({Sjis("*WEEK:金:3")}) + Forums(50, 10) + CrLf({"*WEEK:OUT"}) + Forums(60, 5) + "*END\r\n"},
    {"the end of the entries, then a footer whose lines begin with F",
     CrLf({"*---"}) + Forums(0, 10) + CrLf({"*END", "FOOTER", "FINAL", "FORUM:LATE"}) + Forums(10, 10)},
    {"a Ctrl-Z part way", CrLf({"*---"}) + Forums(0, 10) + "\x1a" + Forums(10, 10) + "*END\r\n"},
    {"dropped lines, long lines and lone CRs",
     CrLf({"*---"}) + Forums(0, 5, "\r\n* comment\r\n\tFOO:1\r\n\tRC:" + kLong + "\r\n") + "FORUM:" + kLong + "\r\n" +
         "\tRC:1\r" + kLong + "\r\n" + "BBS" + kLong + "\r\n" + Forums(5, 5, "\t\r\n\t*NOP\r\n") +
         "FORUM:MAIL\r\n\tRC:1\r\n" + Forums(10, 5) + "*END\r\n" + kLong + "\r\n"},
    {"disabled entries and every kind",
     CrLf({"*---"}) + Forums(0, 5) +
         CrLf({"**TT:FORUM:OFF", "***/off", "HP:AREA:PW", "PATIO:P1 PASS", "BBS", "\tSCA:2", "BBS", "FORUM:LAST"}) +
         Forums(5, 5) + "*END\r\n"},
    {"LF without CR, and no end", CrLf({"*---"}) + "FORUM:A\n\tRC:1\nFORUM:B\n\tRC:2\n" + Forums(0, 10)},
};

TEST(ScriptInParts, ReadsWhatOneReaderReads) {
  for (const Script& script : kScripts) {
    ScriptWorld world;
    world.Write(kScriptPath, script.text);
    const Reading inOneGo = Read(InOneGo());
    for (size_t partBytes : {1, 40, 300}) {
      EXPECT_EQ(Read(SmallParts(partBytes)), inOneGo) << script.name << ", parts of " << partBytes << " bytes";
      EXPECT_EQ(world.Read(kScriptPath), script.text) << "the reading changed the file";
    }
  }
}

// An entry longer than the room kept in front of a block for the tail of the part before.
TEST(ScriptInParts, ReadsAnEntryLongerThanABlockAsOneReaderDoes) {
  ScriptWorld world;
  std::string commands;
  for (int i = 0; i < 5000; ++i) commands += "\tRC:" + std::to_string(i) + "\r\n\tFOO:" + std::to_string(i) + "\r\n";
  world.Write(kScriptPath, CrLf({"*---"}) + Forums(0, 5) + Forums(5, 1, commands) + Forums(6, 5) + "*END\r\n");
  PartSizes sizes = SmallParts(1000);
  sizes.longestPart = 1 << 20;
  EXPECT_EQ(Read(sizes), Read(InOneGo()));
}

TEST(ScriptInParts, ReadsEveryCaseFolderAsOneReaderDoes) {
  for (const std::filesystem::path& folder : testing::CaseFolders("script")) {
    SCOPED_TRACE(folder.filename().string());
    ScriptWorld world;
    testing::CopyInput(folder, world);
    EXPECT_EQ(Read(SmallParts(64)), Read(InOneGo()));
  }
}

// The forum blocks made by the threads look up the prepared files of their forums; those
// whose scan lines are dated from title files are made in their turn by the saving thread.
TEST(ScriptInParts, WritesTheBlocksOneWriterWrites) {
  ScriptWorld world;
  std::string text = "*---\r\n";
  for (int i = 0; i < 40; ++i) {
    const std::string name = "F" + std::to_string(i);
    text += "FORUM:" + name + "\r\n";
    if (i % 3 != 0) text += "\tP@:960301/7:MES\r\n\tP@:960301/7:LIB\r\n";  // else refreshed from its list files
    if (i % 7 == 0) text += "\tSCA:T1-2\r\n";
    if (i % 5 == 0) world.Write("\\V\\FORUM\\" + name + ".SYM", "x");
  }
  world.Write("\\V\\SCAN\\F14.L01", CrLf({"0001 FILE.LZH  96/03/01 a title"}));
  world.Write("\\V\\ML\\F3.MES", CrLf({"1"}));
  world.Write(kScriptPath, text + "*END\r\n");
  const Reading inOneGo = Read(InOneGo());
  ASSERT_NE(inOneGo.written.find("\t@:WRI\r\n"), std::string::npos);
  ASSERT_NE(inOneGo.written.find("\t^@:SCA:1:960301\r\n"), std::string::npos);
  EXPECT_EQ(Read(SmallParts(50)), inOneGo);
}

TEST(ScriptInParts, AReadErrorPartWayFailsTheLoad) {
  ScriptWorld world;
  world.Write(kScriptPath, CrLf({"*---"}) + Forums(0, 50) + "*END\r\n");
  platform::faults::FailNth(platform::faults::Op::Read, 5);
  const Reading failed = Read(SmallParts(100));
  platform::faults::Clear();
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.error, LoadError::ReadFailed);
  EXPECT_EQ(failed.entries, "");
}

// The stamp of a script read in parts holds the hash of every byte read: a change of one
// byte that keeps the size and the time still shows.
TEST(ScriptInParts, TheStampHoldsEveryByteRead) {
  ScriptWorld world;
  const std::string text = CrLf({"*---"}) + Forums(0, 50) + "*END\r\n";
  world.Write(kScriptPath, text);
  SizesInForce inForce(SmallParts(100));
  PatrolScript script;
  ScriptWorld::Configure(script);
  ASSERT_TRUE(script.Load());
  ASSERT_EQ(script.EntryCount(), 50u);
  EXPECT_TRUE(script.UnchangedOnDisk());
  world.EditInPlace(kScriptPath, "F49", "F4X", true);
  EXPECT_FALSE(script.UnchangedOnDisk());
}

}  // namespace
}  // namespace tesselin

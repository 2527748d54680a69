/*
 * Checks how TableSettings reads a table file, judges it and writes it back, mostly by comparing
 * the file's exact bytes. The usual path is ReadTable, which fills the fields, then CheckTable,
 * which tells whether the required variables are there, then a change to a field and WriteTable,
 * which rewrites the existing file. The rewrite puts the lines in order of their letters, replaces
 * those the fields stand for and carries other variables and notes along. A rewrite that fails
 * must leave the old file untouched. Neither the script nor the settings are changed by
 * WriteTable; those steps belong to its caller.
 */
#include "table/table_settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/codec.h"
#include "platform/faults.h"
#include "script/patrol_script.h"
#include "settings/settings.h"
#include "support/failing_calls.h"
#include "support/scripted_ui.h"
#include "support/world.h"

namespace tesselin {
namespace {
namespace fs = std::filesystem;
using testing::CrLf;
using testing::Sjis;

const std::string kPath = "C:\\V\\ME.TBL";

class TableTest : public ::testing::Test {
 protected:
  testing::World world;
  TableSettings table;

  // Only the fixture's own table gets its path here. A test that makes a second TableSettings has
  // to set tablePath before reading or writing.
  TableTest() { table.tablePath = kPath; }
  void Write(std::initializer_list<std::string_view> lines) { world.WriteLines(kPath, lines); }
  std::string Read() { return world.Read(kPath); }
};

const std::initializer_list<std::string_view> kPlainTable = {
    " A$ = C:\\V\\", " B$ = C:\\V\\SCAN\\No.3", " C$ = C:\\V\\", " D$ = C:\\V\\FORUM\\", " E$ = C:\\V\\PATIO\\"};

// The file has no R$ line, so mesLibDir takes the folder of A$, and the rewrite then states it in
// an R$ line of its own.
TEST_F(TableTest, ReadsAndWritesBackThePlainTable) {
  Write(kPlainTable);
  ASSERT_TRUE(table.ReadTable());
  ASSERT_TRUE(table.CheckTable());
  EXPECT_EQ(table.scriptDir, "C:\\V\\");
  EXPECT_EQ(table.scanDir, "C:\\V\\SCAN\\");
  EXPECT_EQ(table.scanSuffix, "No.3");
  EXPECT_EQ(table.mailDir, "C:\\V\\");
  EXPECT_EQ(table.forumDir, "C:\\V\\FORUM\\");
  EXPECT_EQ(table.patioHpDir, "C:\\V\\PATIO\\");
  EXPECT_EQ(table.mesLibDir, "C:\\V\\");
  ASSERT_TRUE(table.WriteTable());
  EXPECT_EQ(Read(), CrLf({" A$ = C:\\V\\", " B$ = C:\\V\\SCAN\\No.3", " C$ = C:\\V\\", " D$ = C:\\V\\FORUM\\",
                          " E$ = C:\\V\\PATIO\\", " R$ = C:\\V\\"}));
  // The suffix is joined to the folder only in the file; scanDir must come out of the write
  // without it, or a second write would add it twice.
  EXPECT_EQ(table.scanDir, "C:\\V\\SCAN\\");
}

// Blanks, tabs and equal signs before the value are skipped, and the value ends at the next blank,
// tab or asterisk. With "A$C:\V\" there is nothing to skip and the value starts right after the
// dollar sign.
TEST_F(TableTest, VariableValues) {
  struct Case {
    std::string line, value;
  } cases[] = {
      {"A$=C:\\V\\ *comment", "C:\\V\\"},
      {"A$=C:\\V\\*comment", "C:\\V\\"},
      {"\t  A$\t= =\t C:\\V\\\tignored rest", "C:\\V\\"},
      {"A$C:\\V\\", "C:\\V\\"},
      {"A$", ""},
      {"A$ = ", ""},
      {"A$ = C:\\\x95\\\\X\\", "C:\\\x95\\\\X\\"},  // a double-byte name with a "\" trail byte
  };
  for (const Case& c : cases) {
    world.WriteLines(kPath, {c.line});
    // The old value shows that a bare "A$" sets the field to empty instead of leaving it alone.
    table.scriptDir = "old";
    ASSERT_TRUE(table.ReadTable());
    EXPECT_EQ(table.scriptDir, c.value) << c.line;
  }
}

// Only a capital letter directly followed by a dollar sign names a variable, so "a$" and "AA$" do
// not count. Of two A$ lines the later one wins. The check fails because the other required
// variables are missing.
TEST_F(TableTest, ReaderSkipsCommentsBlanksAndOtherLines) {
  Write({"* A$ = C:\\COMMENT\\", "", "   ", "  *A$=C:\\NO\\", "a$ = C:\\LOWER\\", "A$ = C:\\FIRST\\", "AA$ = C:\\NOT\\",
         "Z$ = C:\\Z\\", "A$ = C:\\LAST\\"});
  ASSERT_TRUE(table.ReadTable());
  EXPECT_EQ(table.scriptDir, "C:\\LAST\\");
  EXPECT_FALSE(table.CheckTable());
}

// The value is cut at its first "No.", so "C:\No.1\No.5" gives the folder "C:\" and the suffix
// "No.1\No.5". A value without one gets the suffix "No.2".
TEST_F(TableTest, ScanDirAndSuffix) {
  struct Case {
    std::string value, dir, suffix;
  } cases[] = {
      {"C:\\V\\SCAN\\No.3", "C:\\V\\SCAN\\", "No.3"},
      {"C:\\V\\SCAN\\", "C:\\V\\SCAN\\", "No.2"},
      {"C:\\No.1\\No.5", "C:\\", "No.1\\No.5"},
      {"No.4", "", "No.4"},
  };
  // The same table serves all cases, so the last one, an empty folder with "No.4", is what the
  // read without a B$ line must find unchanged.
  for (const Case& c : cases) {
    world.WriteLines(kPath, {"B$=" + c.value});
    ASSERT_TRUE(table.ReadTable());
    EXPECT_EQ(table.scanDir, c.dir) << c.value;
    EXPECT_EQ(table.scanSuffix, c.suffix) << c.value;
  }
  // Without a B$ line the values of an earlier read stay.
  Write({"A$=C:\\"});
  ASSERT_TRUE(table.ReadTable());
  EXPECT_EQ(table.scanDir, "");
  EXPECT_EQ(table.scanSuffix, "No.4");
}

TEST_F(TableTest, SuffixlessScanDirIsWrittenWithNo2) {
  Write({" A$ = C:\\V\\", " B$ = C:\\V\\SCAN\\", " C$ = C:\\V\\", " D$ = C:\\V\\F\\", " E$ = C:\\V\\P\\"});
  ASSERT_TRUE(table.ReadTable());
  ASSERT_TRUE(table.CheckTable());
  ASSERT_TRUE(table.WriteTable());
  EXPECT_NE(Read().find(" B$ = C:\\V\\SCAN\\No.2\r\n"), std::string::npos);
  EXPECT_EQ(table.scanDir, "C:\\V\\SCAN\\");
}

TEST_F(TableTest, OptionsFromSLines) {
  Write({"A$=C:\\V\\", "B$=C:\\V\\", "C$=C:\\V\\", "D$=C:\\V\\", "E$=C:\\V\\", "S$ = DONT:SEND:OFF/ERR:FIN"});
  ASSERT_TRUE(table.ReadTable());
  EXPECT_FALSE(table.dontPageOff);
  EXPECT_TRUE(table.dontSendOff);
  EXPECT_FALSE(table.dontPauseOff);
  EXPECT_TRUE(table.errorFinish);
  EXPECT_FALSE(table.pageOffAsRead);
  ASSERT_TRUE(table.CheckTable());
  // With the last option cleared, the S$ line disappears from the file instead of staying as an
  // empty one.
  table.dontSendOff = table.errorFinish = false;
  ASSERT_TRUE(table.WriteTable());
  EXPECT_EQ(Read().find("S$"), std::string::npos);

  // Several S$ lines add up; the search covers the whole line, even after a blank.
  Write({"S$ = DONT:PAUSE:OFF", "S$ = X  PAGE:OFF", "  S$=ERR:FIN"});
  ASSERT_TRUE(table.ReadTable());
  EXPECT_TRUE(table.dontPageOff && table.dontPauseOff && table.errorFinish && table.pageOffAsRead);
  EXPECT_FALSE(table.dontSendOff);
}

// The DONT: prefix is written once, before the first of the three OFF options, and slashes join
// the rest. ERR:FIN comes last and is not covered by the prefix.
TEST_F(TableTest, OptionsAreWrittenInTheirOrder) {
  Write(kPlainTable);
  ASSERT_TRUE(table.ReadTable() && table.CheckTable());
  struct Case {
    bool page, send, pause, err;
    std::string line;
  } cases[] = {
      {true, false, false, true, " S$ = DONT:PAGE:OFF/ERR:FIN\r\n"},
      {true, true, true, true, " S$ = DONT:PAGE:OFF/SEND:OFF/PAUSE:OFF/ERR:FIN\r\n"},
      {false, false, true, false, " S$ = DONT:PAUSE:OFF\r\n"},
  };
  for (const Case& c : cases) {
    table.dontPageOff = c.page;
    table.dontSendOff = c.send;
    table.dontPauseOff = c.pause;
    table.errorFinish = c.err;
    ASSERT_TRUE(table.WriteTable());
    // Each pass rewrites the output of the one before. The exact comparison shows that the R$ and
    // S$ lines are replaced and do not pile up.
    EXPECT_EQ(Read(), CrLf(kPlainTable) + " R$ = C:\\V\\\r\n" + c.line) << c.line;
  }
}

// TakeNewPageOff acts only when dontPageOff is set and the file did not hold the option when it
// was read. It then sets modeLine to 1 and pageOn to 0.
TEST_F(TableTest, NewPageOffTurnsTheScriptsPagingOff) {
  PatrolScript script;
  Write(kPlainTable);
  ASSERT_TRUE(table.ReadTable() && table.CheckTable());
  script.pageOn = 1;
  ASSERT_TRUE(table.WriteTable());
  TakeNewPageOff(table, script);
  EXPECT_EQ(script.modeLine, 0);
  EXPECT_EQ(script.pageOn, 1);

  table.dontPageOff = true;
  ASSERT_TRUE(table.WriteTable());
  EXPECT_EQ(script.modeLine, 0) << "writing the table leaves the script to its caller";
  TakeNewPageOff(table, script);
  EXPECT_EQ(script.modeLine, 1);
  EXPECT_EQ(script.pageOn, 0);

  // PAGE:OFF that was in the file already leaves the script alone.
  script.modeLine = 0;
  script.pageOn = 1;
  // Reading again is what sets pageOffAsRead, since the file now holds the option from the write
  // above.
  ASSERT_TRUE(table.ReadTable() && table.CheckTable());
  EXPECT_TRUE(table.pageOffAsRead);
  ASSERT_TRUE(table.WriteTable());
  TakeNewPageOff(table, script);
  EXPECT_EQ(script.modeLine, 0);
  EXPECT_EQ(script.pageOn, 1);
}

TEST_F(TableTest, CheckNeedsEveryRequiredDirectory) {
  for (int missing = 0; missing < 5; ++missing) {
    std::vector<std::string> lines = {"A$=C:\\A\\", "B$=C:\\B\\", "C$=C:\\C\\", "D$=C:\\D\\", "E$=C:\\E\\"};
    // Turns "A$=C:\A\" into "A#=C:\A\", which no longer names a variable.
    lines[missing][1] = '#';  // a mistyped line
    std::string bytes;
    for (const auto& line : lines) bytes += line + "\r\n";
    world.Write(kPath, bytes);
    // A new table for each pass is needed because a variable without a line keeps the value of an
    // earlier read, which would hide the missing one.
    TableSettings fresh;
    fresh.tablePath = kPath;
    ASSERT_TRUE(fresh.ReadTable());
    EXPECT_FALSE(fresh.CheckTable()) << missing;
    ASSERT_EQ(fresh.MissingVariables().size(), 1u);
    // The missing variable is named by its letter: for missing = 3, 'A' + 3 gives "D$".
    EXPECT_EQ(fresh.MissingVariables()[0], std::string(1, static_cast<char>('A' + missing)) + "$");
  }
  Write({"A$=C:\\A\\", "B$=C:\\B\\", "C$=C:\\C\\", "D$=C:\\D\\", "E$=C:\\E\\", "R$=C:\\R\\"});
  ASSERT_TRUE(table.ReadTable() && table.CheckTable());
  // An R$ line in the file takes precedence over the folder of A$.
  EXPECT_EQ(table.mesLibDir, "C:\\R\\");
}

TEST_F(TableTest, ValueTooLongForOneLineIsNotWritten) {
  const std::string fits = "C:\\" + std::string(117, 'X') + "\\";  // " A$ = " and 121 bytes: one piece
  const std::string tooLong = fits + "Y";
  for (const std::string& value : {fits, tooLong}) {
    Write(kPlainTable);
    ASSERT_TRUE(table.ReadTable() && table.CheckTable());
    table.scriptDir = value;
    const std::string before = Read();
    if (value == fits) {
      ASSERT_TRUE(table.WriteTable());
      TableSettings again;
      again.tablePath = kPath;
      ASSERT_TRUE(again.ReadTable());
      EXPECT_EQ(again.scriptDir, value);
    } else {
      EXPECT_FALSE(table.WriteTable());
      EXPECT_EQ(Read(), before);
    }
  }
}

// Tables found by fuzzing: whatever is read, a rewrite either fails leaving the file as it was
// or reads back to the same directories.
TEST_F(TableTest, RewriteReadsBackToTheSameDirectories) {
  static const char kLongScriptDir[] =
      "A$xxxxxxxxxxxxxp<\x00\x00xxxxxxxxxxxxxxxxxxxxxxxxx\x02\x00\x00\x00\x00\xff\xff\xff\xff\xff\xff\xff\xff"
      "xxxxxxxxxxxxxxxxxxxx\x01\xeexxxxxxx\xff\x05\x00\x00\x00\x00\x00\x00\x00ypeIcE\x00\x00\x00xxxxxxx\x04xxx"
      "\x00\x00\x00\x00xxxxx\nE$x\nB$:\nC$\\\nD$x";
  static const char kPlaceholderWithLoneCr[] =
      "A$C\nC$\\\nD$\x00\n G$ \xff\xff\xff\xed\x89\xce\x90\x85\x96\xd8\x8b\xe0\x93y\x93\xfa* xxxxxxx\x01"
      "DAY WEEK \x89\xbc\x92u\x82\xab\x83"
      "f\x81[\x83^v\x15\xb9Wxxxxxxxxxxxxxxxxxxxx@\x06\x07\x00"
      "0`\x00\x00xxxxxx\xe7\x03xxxxxxxxxxxxxxxx\x0d B\x00\x08\x86\x10\x10"
      "c\x00\x00xxxxxxx\x0d B$\nB$\\\nE$x";
  static const char kPlaceholderAsVariable[] =
      "C$\\\nD$\\\nE$[\n  R$DAY WEEK \x89\xbc\x92u\x82\xab\x83"
      "f\x81[\x83^\nR$\nA$C\nB$\x00";
  // The lengths are given explicitly because the bytes contain zeros, at which a plain C string
  // would end. The 1 taken off is the literal's own closing zero.
  const std::string cases[] = {std::string(kLongScriptDir, sizeof kLongScriptDir - 1),
                               std::string(kPlaceholderWithLoneCr, sizeof kPlaceholderWithLoneCr - 1),
                               std::string(kPlaceholderAsVariable, sizeof kPlaceholderAsVariable - 1)};
  for (const std::string& bytes : cases) {
    world.Write(kPath, bytes);
    TableSettings read;
    read.tablePath = kPath;
    // A table that does not read or lacks variables makes no promise about a rewrite, so it is
    // passed over.
    if (!read.ReadTable() || !read.CheckTable()) continue;
    if (!read.WriteTable()) {
      EXPECT_EQ(Read(), bytes);
      continue;
    }
    TableSettings again;
    again.tablePath = kPath;
    ASSERT_TRUE(again.ReadTable() && again.CheckTable()) << ::testing::PrintToString(Read());
    EXPECT_EQ(again.scriptDir, read.scriptDir);
    // The file holds folder and suffix as one value, so their sum is compared and not the place
    // where it is cut.
    EXPECT_EQ(again.scanDir + again.scanSuffix, read.scanDir + read.scanSuffix);
    EXPECT_EQ(again.mailDir, read.mailDir);
    EXPECT_EQ(again.forumDir, read.forumDir);
    EXPECT_EQ(again.patioHpDir, read.patioHpDir);
    EXPECT_EQ(again.mesLibDir, read.mesLibDir);
  }
}

// Shows the order of a rewrite: opening comments first, then letter by letter the "*X" notes
// followed by that letter's lines, and last the placeholder with the G lines. Lines of one letter
// keep their order, as both H$ lines do, and a note stays even without a variable, as "*Y" does.
// Blank lines, "lower", "9$" and the late comment without a letter are dropped.
TEST_F(TableTest, RewriteCarriesVelkarinsLines) {
  const std::string placeholder = "* " + Sjis("DAY WEEK 仮置きデータ");
  Write({"* header one",
         "*A header two",
         "",
         " A$ = C:\\OLD\\",
         "*A note on A",
         "F$ = keep f",
         "  G$ = g one",
         "*G note on G",
         "lower = dropped",
         "9$ = digits",
         "Q$=q",
         " B$ = C:\\S\\No.3",
         "*B note on B",
         "S$ = DONT:PAGE:OFF",
         "C$ = C:\\M\\",
         "D$ = C:\\F\\",
         "E$ = C:\\P\\",
         "Z$ = z",
         placeholder,
         "H$=h1",
         "H$=h2",
         "*Y nothing",
         "*  comment of no letter",
         "G$ = g two"});
  ASSERT_TRUE(table.ReadTable() && table.CheckTable());
  table.scriptDir = "C:\\NEW\\";
  ASSERT_TRUE(table.WriteTable());
  EXPECT_EQ(Read(), CrLf({"* header one",
                          "*A header two",
                          "*A note on A",
                          " A$ = C:\\NEW\\",
                          "*B note on B",
                          " B$ = C:\\S\\No.3",
                          " C$ = C:\\M\\",
                          " D$ = C:\\F\\",
                          " E$ = C:\\P\\",
                          "F$ = keep f",
                          "H$=h1",
                          "H$=h2",
                          "Q$=q",
                          " R$ = C:\\OLD\\",
                          " S$ = DONT:PAGE:OFF",
                          "*Y nothing",
                          "Z$ = z",
                          placeholder,
                          "*G note on G",
                          "G$ = g two"}));
  // (A line with two blanks in front is no variable line of any letter: it is dropped.)
}

// G lines are written only after the placeholder line, so in a table without one they are lost on
// a rewrite.
TEST_F(TableTest, GLinesNeedThePlaceholderLine) {
  Write({" A$ = C:\\V\\", "G$ = g", " B$ = C:\\V\\", " C$ = C:\\V\\", " D$ = C:\\V\\", " E$ = C:\\V\\"});
  ASSERT_TRUE(table.ReadTable() && table.CheckTable());
  ASSERT_TRUE(table.WriteTable());
  EXPECT_EQ(Read().find("G$"), std::string::npos);
}

// Z$ is last in the file and has no line end, but the rewrite moves it ahead of the placeholder.
// Without an added CR LF the two would run together as "Z$ = z* DAY WEEK".
TEST_F(TableTest, LastLineWithoutLineEndDoesNotJoinTheNext) {
  world.Write(kPath, CrLf(kPlainTable) + "* " + Sjis("DAY WEEK 仮置きデータ") + "\r\nG$ = g\r\nZ$ = z");
  ASSERT_TRUE(table.ReadTable() && table.CheckTable());
  ASSERT_TRUE(table.WriteTable());
  EXPECT_EQ(Read(),
            CrLf(kPlainTable) + CrLf({" R$ = C:\\V\\", "Z$ = z", "* " + Sjis("DAY WEEK 仮置きデータ"), "G$ = g"}));
}

TEST_F(TableTest, LongLinesArePiecesOf127Bytes) {
  std::string exact(125, 'x');  // "H$" + 125 bytes: exactly one piece
  std::string longer(200, 'y');
  Write({" A$ = C:\\V\\", " B$ = C:\\V\\", " C$ = C:\\V\\", " D$ = C:\\V\\", " E$ = C:\\V\\", "H$" + exact,
         "A$=" + longer});
  ASSERT_TRUE(table.ReadTable());
  // The A$ line is 3 + 200 bytes long. Its first piece of 127 holds "A$=" and 124 of the letters;
  // the other 76 do not reach the value.
  EXPECT_EQ(table.scriptDir, "y" + std::string(123, 'y'));  // the first piece only
  // A shorter value is needed before writing: 124 bytes after " A$ = " make 130, more than one
  // piece, and the write would be refused.
  table.scriptDir = "C:\\V\\";
  ASSERT_TRUE(table.CheckTable());
  ASSERT_TRUE(table.WriteTable());
  std::string out = Read();
  EXPECT_NE(out.find("H$" + exact + "\r\n"), std::string::npos);
  EXPECT_EQ(out.find("yyy"), std::string::npos);  // the rest of the long A$ line went with it
}

// Carried lines may span several pieces: the note's 303 bytes are read as 127, 127 and 49. The
// pieces must be joined again without a line end between them, and the next line must still start
// on its own. The line of x belongs to no letter and is dropped with its continuation.
TEST_F(TableTest, LongCarriedLinesStayWholeAndApart) {
  const std::string longH = "H$=" + std::string(200, 'h');
  const std::string longNote = "*A " + std::string(300, 'n');
  Write({" A$ = C:\\V\\", " B$ = C:\\V\\", " C$ = C:\\V\\", " D$ = C:\\V\\", " E$ = C:\\V\\", longNote, longH, "I$ = i",
         "x" + std::string(130, 'x'), "J$ = j"});
  ASSERT_TRUE(table.ReadTable() && table.CheckTable());
  ASSERT_TRUE(table.WriteTable());
  EXPECT_EQ(Read(), CrLf({longNote, " A$ = C:\\V\\", " B$ = C:\\V\\No.2", " C$ = C:\\V\\", " D$ = C:\\V\\",
                          " E$ = C:\\V\\", longH, "I$ = i", "J$ = j", " R$ = C:\\V\\"}));
}

TEST_F(TableTest, WriteTableFailuresLeaveTheFile) {
  Write(kPlainTable);
  ASSERT_TRUE(table.ReadTable() && table.CheckTable());
  const std::string before = Read();
  for (std::string TableSettings::*field :
       {&TableSettings::scriptDir, &TableSettings::mailDir, &TableSettings::forumDir, &TableSettings::patioHpDir}) {
    // A copy for each pass keeps the other fields filled, so the one empty field alone causes the
    // refusal.
    TableSettings copy = table;
    copy.*field = "";
    EXPECT_FALSE(copy.WriteTable());
    EXPECT_EQ(Read(), before);
  }
  // CheckTable asks for B$ when a table is read, but WriteTable accepts an empty scan folder.
  TableSettings noScan = table;
  noScan.scanDir = noScan.mesLibDir = "";
  EXPECT_TRUE(noScan.WriteTable());  // not required for writing

  // WriteTable rewrites an existing file and carries its lines over, so a missing file is a
  // failure and is not created.
  TableSettings missing = table;
  missing.tablePath = "C:\\V\\GONE.TBL";
  EXPECT_FALSE(missing.WriteTable());
  EXPECT_FALSE(world.Exists("C:\\V\\GONE.TBL"));
  EXPECT_EQ(GetSettingString(settings::kFile, settings::kTable, "none"), "none");  // recording is the caller's
}

TEST_F(TableTest, FailedWriteOrRenameKeepsTheOldTable) {
  Write(kPlainTable);
  ASSERT_TRUE(table.ReadTable() && table.CheckTable());
  const std::string before = Read();
  table.forumDir = "C:\\NEW\\";
  for (auto op : {platform::faults::Op::Write, platform::faults::Op::Rename, platform::faults::Op::Read}) {
    testing::ForEachFailure(
        op,
        [&](testing::Failure& failure) {
          // The try that finally succeeds leaves the new table on disk, so the old bytes are put
          // back before each try.
          world.Write(kPath, before);
          failure.Arm();
          return table.WriteTable();
        },
        [&](const testing::Failure&) { EXPECT_EQ(Read(), before); }, 50);
    EXPECT_NE(Read().find(" D$ = C:\\NEW\\\r\n"), std::string::npos);
  }
  // The table must be the only file in its folder after all these failures; a leftover from a
  // broken write would be counted here.
  size_t files = 0;
  for ([[maybe_unused]] auto& entry : fs::directory_iterator(world.Host("C:\\V"))) ++files;
  EXPECT_EQ(files, 1u);
}

// A read error part way through leaves the table as it was: half a table is no table.
TEST_F(TableTest, AReadErrorPartWayChangesNothing) {
  Write({" A$ = C:\\V\\", " B$ = C:\\V\\SCAN\\No.3", " C$ = C:\\V\\", " D$ = C:\\V\\FORUM\\", " E$ = C:\\V\\PATIO\\",
         " S$ = DONT:SEND:OFF", " R$ = C:\\V\\LIST\\"});
  testing::ForEachFailingCall(
      platform::faults::Op::Read,
      [&](testing::Failure& none) {
        TableSettings read = table;
        none.Arm();
        ASSERT_TRUE(read.ReadTable());
        // More than five reads ensure that some failures strike after lines have already been
        // taken in, not just at the start.
        ASSERT_GT(platform::faults::Count(platform::faults::Op::Read), 5);
      },
      [&](testing::Failure& failure) {
        // These values differ from the file's on purpose: A$ and R$ name other folders,
        // DONT:PAGE:OFF is not in the file and DONT:SEND:OFF is. A field taken over before the
        // error would show.
        TableSettings shown = table;
        shown.scriptDir = "C:\\OLD\\";
        shown.mesLibDir = "C:\\OLDLIB\\";
        shown.dontPageOff = true;
        failure.Arm();
        EXPECT_FALSE(shown.ReadTable());
        EXPECT_EQ(shown.scriptDir, "C:\\OLD\\");
        EXPECT_EQ(shown.mesLibDir, "C:\\OLDLIB\\");
        EXPECT_TRUE(shown.dontPageOff);
        EXPECT_FALSE(shown.dontSendOff);
      });
}

TEST_F(TableTest, BadInput) {
  // Binary.
  std::string binary;
  // As 131 is odd, each run of 256 bytes holds every byte value once, starting 7, 138, 13. Zeros
  // and line ends are thus among them, and the data is the same on each run.
  for (int i = 0; i < 70000; ++i) binary += static_cast<char>((i * 131 + 7) % 256);
  world.Write(kPath, binary);
  // Reading succeeds on any file whose bytes can be fetched; it is CheckTable that turns away
  // content that is no table.
  EXPECT_TRUE(table.ReadTable());
  EXPECT_FALSE(table.CheckTable());
  // Empty.
  world.Write(kPath, "");
  EXPECT_TRUE(table.ReadTable());
  EXPECT_FALSE(table.CheckTable());
  // A folder.
  world.MakeDir("C:\\V\\DIR.TBL");
  TableSettings folder;
  folder.tablePath = "C:\\V\\DIR.TBL";
  EXPECT_FALSE(folder.ReadTable());
  // The required fields are filled so that the write cannot fail for an empty one and has to fail
  // because the path is a folder.
  folder.scriptDir = folder.mailDir = folder.forumDir = folder.patioHpDir = "C:\\";
  EXPECT_FALSE(folder.WriteTable());
  EXPECT_TRUE(fs::is_directory(world.Host("C:\\V\\DIR.TBL")));
  // 10,000 lines, and lines of 10 MB.
  std::string many = CrLf(kPlainTable);
  for (int i = 0; i < 10000; ++i) many += "H$ = line " + std::to_string(i) + "\r\n";
  world.Write(kPath, many);
  ASSERT_TRUE(table.ReadTable() && table.CheckTable());
  ASSERT_TRUE(table.WriteTable());
  // No line may be lost or doubled: the file grows by exactly the new R$ line.
  EXPECT_EQ(Read().size(), many.size() + std::string(" R$ = C:\\V\\\r\n").size());
  std::string huge = CrLf(kPlainTable) + "H$=" + std::string(10 << 20, 'h') + "\r\n" + std::string(10 << 20, '*') +
                     "\r\n";
  world.Write(kPath, huge);
  ASSERT_TRUE(table.ReadTable() && table.CheckTable());
  ASSERT_TRUE(table.WriteTable());
  EXPECT_NE(Read().find("H$=hhh"), std::string::npos);
}

}  // namespace
}  // namespace tesselin

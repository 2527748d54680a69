#include "app/command_line.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/recovery_file.h"
#include "app/terminal_ui.h"
#include "platform/dos_fs.h"
#include "platform/faults.h"
#include "settings/settings.h"
#include "support/child_process.h"
#include "support/failing_calls.h"
#include "support/world.h"

namespace tesselin {
namespace {
namespace fs = std::filesystem;

using testing::ReadHost;

// What one run left behind. Tesselin fills it by position, so the order of the fields matters.
struct Outcome {
  int status;
  std::string out, err;
};

// Returns all that was written to the stream and closes it. The stream cannot be used again, so
// each one is drained once, and a test that goes on needs a new tmpfile.
std::string Drain(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  char buffer[4096];
  // fread returns fewer bytes than asked for on the last block and 0 after it; appending n bytes
  // instead of a C string keeps NUL bytes in the text.
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  std::fclose(file);
  return text;
}

// The command line as main runs it, the window left out: wantsWindow says whether main would
// open it.
int RunCommandLine(const std::vector<std::string>& args, std::FILE* out, std::FILE* err, bool& wantsWindow) {
  // Both a parse error and an option that cannot be applied end up here as an empty optional, with
  // the reason already on err.
  std::optional<Options> options = TakeOptions(ParseOptions(args), err);
  // Set before the early return, so that refused options also leave it false, whatever the caller
  // had in it.
  wantsWindow = options && options->command == Command::Window;
  if (!options) return kExitUsage;
  return wantsWindow ? kExitOk : RunCommand(*options, out, err);
}

// The demo data copied into a test world, and the command line run on it.
class DemoTest : public ::testing::Test {
 protected:
  // Declared first because the initializers of the two paths below use it.
  testing::World world;
  // Not created here. A test that finds it still absent after a run has shown that the run wrote
  // no settings.
  fs::path settingsFile = world.Root() / "scratch.ini";
  fs::path script = world.Host("C:\\V\\DEMO.DAT");

  // The copy becomes drive C of the runs, so a save changes the copy and the examples in the
  // source tree stay as they are.
  DemoTest() {
    fs::copy(fs::path(TESSELIN_SOURCE_DIR) / "examples" / "demo", world.Root() / "c", fs::copy_options::recursive);
  }
  // The settings path outlives the test object; without the reset the next test would start with a
  // path into this test's world.
  ~DemoTest() override { SetSettingsPath(std::nullopt); }

  // Runs one command with the scratch settings and drive C put before its own arguments. Pass
  // withTable as false when args bring their own --table, or when the table has to come from the
  // settings or be missing.
  Outcome Tesselin(std::vector<std::string> args, bool withTable = true) {
    std::vector<std::string> all = {"tesselin", "--settings", settingsFile.string(), "--drive",
                                    "C=" + (world.Root() / "c").string()};
    if (withTable) all.insert(all.end(), {"--table", "C:\\V\\DEMO.TBL"});
    all.insert(all.end(), args.begin(), args.end());
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    // Starts as true so that the check below fails unless RunCommandLine really cleared it.
    bool wantsWindow = true;
    int status = RunCommandLine(all, out, err, wantsWindow);
    EXPECT_FALSE(wantsWindow);
    // A braced list is evaluated from left to right, and each stream is read only after the
    // command has ended.
    return {status, Drain(out), Drain(err)};
  }
};

TEST_F(DemoTest, ListPrintsEveryEntryWithItsMarks) {
  Outcome run = Tesselin({"--list"});
  EXPECT_EQ(run.status, 0) << run.err;
  // Compared whole, so order, marks and line ends all count. The eight lines are the 8 entries
  // that --check reports for the same script.
  EXPECT_EQ(run.out,
            "未？ 個人メール\n"
            "未○ ＢＢＳ\n"
            "未○ ＨＰ そらの庭\n"
            "未○ ＰＡＴＩＯ 虹の広場\n"
            "未○ 星の会議室フォーラム\n"
            "未○ 月の図書館フォーラム\n"
            "未× 風の工房フォーラム\n"
            "未○ 花の談話室フォーラム\n");
  EXPECT_EQ(run.err, "");
  EXPECT_FALSE(fs::exists(settingsFile));  // listing writes nothing
}

TEST_F(DemoTest, CheckReportsTheDroppedLines) {
  // Kept to show that the check, which reads the script through the same rules as a save, leaves
  // its bytes alone.
  const std::string before = ReadHost(script);
  Outcome run = Tesselin({"--check"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("table file C:\\V\\DEMO.TBL: ok\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("script file C:\\V\\DEMO.DAT: reads, 8 entries\n"), std::string::npos) << run.out;
  // Each line is searched for by itself, so the order of the report is left open; the line numbers
  // are those of the script file.
  for (const char* line :
       {"  line 8: a comment: * patrol of the Velkarin demo service\n",
        "  line 9: a global line not understood: SPEED:FAST\n", "a command line of the MAIL entry: @:WRI\n",
        "  line 52: a comment: * ask for the title lists of libraries 1 and 2\n",
        "  line 68: a command line no rule takes: PLAY:LOUD\n", "  line 10: an empty line: \n"})
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  EXPECT_EQ(run.out.find("warning"), std::string::npos) << run.out;
  EXPECT_EQ(ReadHost(script), before);
  EXPECT_FALSE(fs::exists(settingsFile));

  // A missing folder of the table is only a warning: the status stays 0 and the report goes on.
  fs::remove_all(world.Host("C:\\V\\PATIO"));
  run = Tesselin({"--check"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("  warning: E$ C:\\V\\PATIO\\ is no folder\n"), std::string::npos) << run.out;
}

TEST_F(DemoTest, ALineLengthOutOfRangeIsToldOnStandardErrorAndNamedByTheCheck) {
  // WriteSettingString has no file argument, so the path must be set before the value is written.
  SetSettingsPath(settingsFile);
  ASSERT_TRUE(WriteSettingString(settings::kEdit, settings::kLen, "200"));
  Outcome run = Tesselin({"--list"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("tesselin: [TESSELIN] 設定ファイルの [EDIT] LEN=200 は 1 から 99 の範囲にありません"),
            std::string::npos)
      << run.err;
  // The first and the last place of the text are the same, so it occurs exactly once; the check
  // above has ruled out that both are npos.
  EXPECT_EQ(run.err.find("LEN=200"), run.err.rfind("LEN=200")) << "told once: " << run.err;

  run = Tesselin({"--check"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("warning: " + LineLengthRefusedReport("200") + "\n"), std::string::npos) << run.out;
  EXPECT_EQ(GetSettingString(settings::kEdit, settings::kLen, ""), "200") << "the read-only commands write nothing";

  // The refused 200 is replaced in the file only now, by the 72 that was in use all along, and the
  // next --list has nothing left to complain about.
  run = Tesselin({"--save"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(GetSettingString(settings::kEdit, settings::kLen, ""), "72") << "a save records the length used";
  run = Tesselin({"--list"});
  EXPECT_EQ(run.err, "");
}

// The files the entries name are read as the windows read them: what a rewrite would cut,
// and what cannot be read, is told in a section of its own.
TEST_F(DemoTest, CheckReportsTheEntryFilesARewriteWouldCut) {
  // The untouched demo data comes first, to show that the section appears with its all-clear line
  // before the files are spoiled.
  Outcome run = Tesselin({"--check"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("files of the entries:\n  "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(" files, nothing a rewrite would cut\n"), std::string::npos) << run.out;

  // The bytes after the Ctrl-Z are y, CR LF, /POST and CR LF: 1 + 2 + 5 + 2 = 10, the count
  // expected below.
  world.Write("C:\\V\\FORUM\\FSTAR.SYM", testing::CrLf({"SUB:a", "/POST", "SUB:b", "x\x1ay", "/POST"}));
  // 200 bytes against the limit of 127 give a piece of 127 and one of 73, hence "read as 2 lines".
  world.Write("C:\\V\\FORUM\\FSTAR.M03", testing::CrLf({"SUB:a", std::string(200, 'x'), "/POST"}));
  world.Write("C:\\V\\SCAN\\FSTAR.L01", testing::CrLf({std::string(300, 't'),
                                                       "\x1a"
                                                       "tail"}));
  // A folder takes the place of the file, which makes it unreadable for root as well; taking away
  // permissions would not.
  fs::remove(world.Host("C:\\V\\LIST\\MAIL.MES"));
  fs::create_directory(world.Host("C:\\V\\LIST\\MAIL.MES"));
  run = Tesselin({"--check"});
  EXPECT_EQ(run.status, 0) << run.err;
  for (const char* line : {
           "  C:\\V\\FORUM\\FSTAR.SYM: line 4: a Ctrl-Z ends the file for the reader: the 10 bytes after it are lost "
           "at the next rewrite (the window asks first)\n",
           "  C:\\V\\FORUM\\FSTAR.M03: line 2: a line of 200 bytes, over 127: read as 2 lines, and saving its block "
           "from the editor writes it so (the window asks first)\n",
           "  C:\\V\\SCAN\\FSTAR.L01: line 2: a Ctrl-Z ends the file for the reader: the 6 bytes after it are lost at "
           "the next write (the window asks first)\n",
           "  C:\\V\\LIST\\MAIL.MES: cannot be read (",
       })
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  EXPECT_EQ(run.out.find("FSTAR.L01: line 1"), std::string::npos) << "a title line is written back whole";
  EXPECT_EQ(run.out.find("nothing a rewrite would cut"), std::string::npos) << run.out;
}

TEST_F(DemoTest, SaveWritesWhatTheRulesPrescribe) {
  // The expected bytes are kept in the source tree; a change of the rules for saving has to be
  // made there too.
  const std::string expected = ReadHost(fs::path(TESSELIN_SOURCE_DIR) / "tests" / "app" / "demo_expected" / "DEMO.DAT");
  Outcome run = Tesselin({"--save"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "script file C:\\V\\DEMO.DAT written\n");
  EXPECT_EQ(ReadHost(script), expected);
  // The save has recorded the table and the line length; the path is set so that the getters below
  // read that same file.
  SetSettingsPath(settingsFile);
  EXPECT_EQ(GetSettingString(settings::kFile, settings::kTable, ""), "C:\\V\\DEMO.TBL");
  EXPECT_EQ(GetSettingInt(settings::kEdit, settings::kLen, 0), 72);

  // The settings now name the table file; a second save changes nothing.
  run = Tesselin({"--save"}, false);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadHost(script), expected);
  run = Tesselin({"--check"}, false);
  EXPECT_NE(run.out.find("a save keeps every line"), std::string::npos) << run.out;
}

// --diff shows what --save then writes, and writes nothing itself.
TEST_F(DemoTest, DiffShowsWhatASaveWouldChange) {
  const std::string before = ReadHost(script);
  Outcome run = Tesselin({"--diff"});
  // The status follows diff: 1 when there are differences, 0 when there are none, 2 for trouble.
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.err, "");
  // Only the start of the hunk header is fixed; the line counts after it are left open.
  EXPECT_TRUE(run.out.starts_with("--- C:\\V\\DEMO.DAT\n+++ C:\\V\\DEMO.DAT (as a save would write it)\n@@ -1,"))
      << run.out;
  // The first character after the newline is the diff mark: a minus for the two lines a save
  // drops, a blank for the one it keeps.
  for (const char* line : {"\n-* patrol of the Velkarin demo service\n", "\n-SPEED:FAST\n", "\n CRT:OFF\n"})
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  EXPECT_NE(run.out.find("星の会議室フォーラム"), std::string::npos) << "lines are shown in UTF-8";
  EXPECT_EQ(ReadHost(script), before);
  EXPECT_FALSE(fs::exists(settingsFile));

  // After the save there is nothing left to show.
  ASSERT_EQ(Tesselin({"--save"}).status, 0);
  const std::string saved = ReadHost(script);
  run = Tesselin({"--diff"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(ReadHost(script), saved);

  // Trouble is 2, as for diff.
  run = Tesselin({"--diff", "--table", "C:\\V\\NONE.TBL"}, false);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("C:\\V\\NONE.TBL does not exist"), std::string::npos) << run.err;
  fs::remove(script);
  run = Tesselin({"--diff"});
  EXPECT_EQ(run.status, 2);
  // A diff against a missing script must not create it.
  EXPECT_FALSE(fs::exists(script));
}

// A recovery file of the script is named by every command and used by none.
TEST_F(DemoTest, CommandsNameARecoveryFileAndNeverUseIt) {
  const fs::path recovery = RecoveryFileFor(script);
  // The entry name FRECOVERED occurs only in this text, so finding it in an output or in the
  // script would mean that the recovery file had been read in.
  ASSERT_TRUE(WriteRecovery(recovery, script, 1, "*-------\r\nFORUM:FRECOVERED\r\n*END----\r\n"));
  const std::string kept = ReadHost(recovery);
  // --save comes last, so the three commands before it see the script as it was; even the save
  // leaves the recovery file byte for byte.
  for (const char* command : {"--list", "--check", "--diff", "--save"}) {
    SCOPED_TRACE(command);
    Outcome run = Tesselin({command});
    EXPECT_NE(
        run.err.find("a recovery file of this script is there, with edits that were never saved: " + recovery.string()),
        std::string::npos)
        << run.err;
    EXPECT_EQ(run.out.find("FRECOVERED"), std::string::npos) << run.out;
    EXPECT_EQ(ReadHost(recovery), kept);
  }
  EXPECT_EQ(ReadHost(script).find("FRECOVERED"), std::string::npos);
}

TEST_F(DemoTest, FailedSaveKeepsTheScript) {
  // Settings that need no write, so that every fault hits the script.
  std::ofstream(settingsFile, std::ios::binary) << "[FILE]\r\nTABLE=C:\\V\\DEMO.TBL\r\n[EDIT]\r\nLEN=72\r\n";
  // The bytes to compare with after each failed run, and to put back before the next kind of
  // fault.
  const std::string before = ReadHost(script);
  for (auto op : {platform::faults::Op::Write, platform::faults::Op::Rename}) {
    Outcome run{};
    // The first function arms a fault, runs the save and returns whether it succeeded; the second
    // checks a run that failed. Thus the save is broken at one write or rename after another until
    // it gets through.
    testing::ForEachFailure(
        op,
        [&](testing::Failure& failure) {
          failure.Arm();
          run = Tesselin({"--save"}, false);
          return run.status == 0;
        },
        [&](const testing::Failure&) {
          EXPECT_EQ(run.status, 1);
          // The system's reason is told: the injected faults stand for a full disk and a failing rename.
          const char* reason = op == platform::faults::Op::Write ? "(No space left on device)" : "(Input/output error)";
          EXPECT_NE(run.err.find(std::string("could not be written ") + reason), std::string::npos) << run.err;
          EXPECT_NE(run.err.find("; the old file is unchanged"), std::string::npos) << run.err;
          // An ASSERT, since a damaged script would make the comparisons of the further rounds
          // worthless.
          ASSERT_EQ(ReadHost(script), before);
        },
        5000);
    // The save that finally got through has changed the script, so the faults did hit a save with
    // something to write.
    EXPECT_NE(ReadHost(script), before);
    // Back to the unsaved demo script; otherwise the round for Rename would start from a script
    // that a save leaves as it is.
    std::ofstream(script, std::ios::binary) << before;
  }
}

TEST_F(DemoTest, WithNoTableSetTheCheckNamesTheTablesFound) {
  // No --table and no settings file: the command stops with 1, but lists the tables found on the
  // drives, each with the option to use it.
  Outcome run = Tesselin({"--check"}, false);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("no table file is set"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("\n  found C:\\V\\DEMO.TBL: run with --table 'C:\\V\\DEMO.TBL'\n"), std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(settingsFile));
  // A name with a quote is quoted for the shell.
  fs::remove(world.Host("C:\\V\\DEMO.TBL"));
  // Inside single quotes the shell knows no escape, so the quote is written as '\'': close the
  // string, an escaped quote, open it again. IT'S.TBL becomes 'C:\V\IT'\''S.TBL'.
  world.Write("C:\\V\\IT'S.TBL", "");
  run = Tesselin({"--list"}, false);
  EXPECT_NE(run.err.find("found C:\\V\\IT'S.TBL: run with --table 'C:\\V\\IT'\\''S.TBL'\n"), std::string::npos)
      << run.err;
  // With the last table gone there is nothing to propose, and the message says so instead.
  fs::remove(world.Host("C:\\V\\IT'S.TBL"));
  run = Tesselin({"--check"}, false);
  EXPECT_NE(run.err.find("no table file (*.TBL) was found on the mapped drives"), std::string::npos) << run.err;
}

TEST_F(DemoTest, TableProblemsFailWithAClearMessage) {
  Outcome run = Tesselin({"--check", "--table", "C:\\V\\NONE.TBL"}, false);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("table file C:\\V\\NONE.TBL does not exist ("), std::string::npos) << run.err;
  // The drive map is printed before the table is looked for, so it is there to explain a wrong
  // path even when the check stops at once.
  EXPECT_EQ(run.out, "drive C: " + (world.Root() / "c").string() + " (--drive)\n");

  run = Tesselin({"--check"}, false);  // no table file in the settings either
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("no table file is set"), std::string::npos) << run.err;

  // Four of the five folders are given and D$ is left out, so the message can be checked for the
  // one name that is missing.
  world.WriteLines("C:\\V\\BAD.TBL", {" A$ = C:\\V\\", " B$ = C:\\V\\", " C$ = C:\\V\\", " E$ = C:\\V\\"});
  for (const char* command : {"--check", "--list", "--save"}) {
    run = Tesselin({command, "--table", "C:\\V\\BAD.TBL"}, false);
    EXPECT_EQ(run.status, 1) << command;
    EXPECT_NE(run.err.find("table file C:\\V\\BAD.TBL には\n  必要な変数が設定されていません"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("missing or empty: D$"), std::string::npos) << run.err;
  }
  // The loop included --save, so a refused table is not recorded in the settings either.
  EXPECT_FALSE(fs::exists(settingsFile));
}

TEST_F(DemoTest, ScriptProblemsFail) {
  fs::remove(script);
  Outcome run = Tesselin({"--list"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("C:\\V\\DEMO.DAT does not exist"), std::string::npos) << run.err;
  // A failed --list must not leave an empty script behind.
  EXPECT_FALSE(fs::exists(script));

  // Something exists under the script's name but is not a file. This has to be told apart from the
  // missing script above, as a save must not treat it as a new one.
  fs::create_directories(script);  // a folder in the script's place
  run = Tesselin({"--save"});
  EXPECT_EQ(run.status, 1);
  // The cause, not the window's question.
  EXPECT_EQ(run.err,
            "tesselin: script file C:\\V\\DEMO.DAT: the script file exists but cannot be read: not a regular file\n");
}

TEST_F(DemoTest, HostPathsForTheTable) {
  // A host path is accepted for --table and turned into a DOS path. It is spelled in lower case
  // here, and the table is still found.
  Outcome run = Tesselin({"--list", "--table", (world.Root() / "c" / "v" / "demo.tbl").string()}, false);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("星の会議室フォーラム"), std::string::npos);
  run = Tesselin({"--list", "--table", "/nowhere/DEMO.TBL"}, false);
  // Drive C is the world, so /nowhere lies on no drive.
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("not on a mapped drive"), std::string::npos) << run.err;
}

// A table file whose A$ is given; the other folders are the demo's.
void WriteTable(const testing::World& world, std::string_view dosPath, const std::string& scriptDir) {
  world.Write(dosPath, " A$ = " + scriptDir + "\r\n B$ = C:\\V\\SCAN\\No.2\r\n C$ = C:\\V\\MAIL\\\r\n" +
                           " D$ = C:\\V\\FORUM\\\r\n E$ = C:\\V\\PATIO\\\r\n");
}

// The std::string is built with its length, 15, because a plain literal would end at the NUL: 13
// characters of C:\V\DEMO.DAT, the NUL and the last backslash.
TEST_F(DemoTest, APathWithANulIsRefused) {
  // The NUL would cut the script's host path to the demo script, which --save would rewrite.
  WriteTable(world, "C:\\V\\NUL.TBL", std::string("C:\\V\\DEMO.DAT\0\\", 15));
  const std::string before = ReadHost(script);
  for (const char* command : {"--check", "--save", "--list"}) {
    Outcome run = Tesselin({command, "--table", "C:\\V\\NUL.TBL"}, false);
    EXPECT_EQ(run.status, 1) << command;
    EXPECT_NE(run.err.find("table file C:\\V\\NUL.TBL: A$ holds a NUL byte; nothing is read or written through it"),
              std::string::npos)
        << run.err;
  }
  EXPECT_EQ(ReadHost(script), before);
  EXPECT_FALSE(fs::exists(settingsFile));
  // In [FILE] TABLE as well.
  std::ofstream(settingsFile, std::ios::binary) << "[FILE]\r\nTABLE=C:\\V\\DEMO.TBL" << '\0' << "X\r\n";
  // The NUL went into the settings as a single char, as streaming a literal stops at one. The text
  // before it names the real table, so a name cut there would have led to a save of the demo
  // script.
  Outcome run = Tesselin({"--save"}, false);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("holds a NUL byte"), std::string::npos) << run.err;
  EXPECT_EQ(ReadHost(script), before);
}

TEST_F(DemoTest, CheckPrintsTheDriveMapAndAnUnmappedDriveIsTold) {
  fs::create_directories(world.Root() / "d");
  // Tesselin already maps C, so this run has two --drive options and both must be printed, each
  // with its origin.
  Outcome run = Tesselin({"--check", "--drive", "D=" + (world.Root() / "d").string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("drive C: " + (world.Root() / "c").string() + " (--drive)\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("drive D: " + (world.Root() / "d").string() + " (--drive)\n"), std::string::npos) << run.out;
  // The same folder, now mapped by the settings file, to see that the origin printed tells the two
  // ways apart.
  std::ofstream(settingsFile, std::ios::binary) << "[DRIVES]\r\nE=" << (world.Root() / "d").string() << "\r\n";
  run = Tesselin({"--check"});
  EXPECT_NE(run.out.find("drive E: " + (world.Root() / "d").string() + " ([DRIVES] of the settings file)\n"),
            std::string::npos)
      << run.out;

  // Only D named: C is not the root folder then.
  std::ofstream(settingsFile, std::ios::binary) << "";
  // Put together by hand because Tesselin adds a mapping for C, and this run must have none.
  std::vector<std::string> args = {
      "tesselin", "--settings", settingsFile.string(), "--drive", "D=" + (world.Root() / "d").string(),
      "--check",  "--table",    "C:\\V\\DEMO.TBL"};
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  bool wantsWindow = false;
  EXPECT_EQ(RunCommandLine(args, out, err, wantsWindow), 1);
  // Only D is listed: once a drive is named, C gets no default of its own.
  EXPECT_EQ(Drain(out), "drive D: " + (world.Root() / "d").string() + " (--drive)\n");
  EXPECT_EQ(Drain(err),
            "tesselin: table file C:\\V\\DEMO.TBL is on drive C:, which is not mapped (map it with --drive C=DIR "
            "or in [DRIVES] of the settings file)\n");
  // Looks at the process-wide map itself, which still holds what the last run set.
  EXPECT_EQ(platform::Dos().Drives().Root('C'), std::nullopt);

  // The table lies on C and reads well, but its A$ leads to Q, so the message is about the script
  // file and not about the table.
  WriteTable(world, "C:\\V\\FAR.TBL", "Q:\\V\\");
  run = Tesselin({"--list", "--table", "C:\\V\\FAR.TBL"}, false);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("script file Q:\\V\\FAR.DAT is on drive Q:, which is not mapped"), std::string::npos)
      << run.err;
}

// A FIFO or a device in a file's place: refused at once, never waited on. Each run is a
// child bounded in time.
TEST_F(DemoTest, SpecialFilesAreRefused) {
  // With no writer, opening a FIFO for reading would block, and /dev/zero never comes to an end;
  // the type of the file must be looked at before it is read.
  fs::remove(script);
  ASSERT_EQ(::mkfifo(script.c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((world.Root() / "fifo.ini").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", world.Host("C:\\V\\ZERO.TBL"));
  struct Case {
    std::vector<std::string> args;
    bool withTable;
    std::string err;
  } cases[] = {
      {{"--check"}, true, "script file C:\\V\\DEMO.DAT: the script file exists but cannot be read: not a regular file"},
      {{"--save"}, true, "script file C:\\V\\DEMO.DAT: the script file exists but cannot be read: not a regular file"},
      {{"--list", "--table", "C:\\V\\ZERO.TBL"},
       false,
       "table file C:\\V\\ZERO.TBL cannot be read: not a regular file"},
  };
  for (const Case& c : cases) {
    int status = testing::RunInChild(
        [&] {
          Outcome run = Tesselin(c.args, c.withTable);
          // The child can only hand back a number: 0 when status and message fit, otherwise 10
          // plus the status, so that 10 stands for a run that wrongly succeeded and 11 for a wrong
          // message.
          return run.status == 1 && run.err.find(c.err) != std::string::npos ? 0 : 10 + run.status;
        },
        false, 20);
    EXPECT_EQ(status, 0) << c.args[0];
  }
  // Now the settings file is the FIFO. It is set in the test itself, since a change made inside
  // the child would not be seen here.
  settingsFile = world.Root() / "fifo.ini";
  int status = testing::RunInChild(
      [&] {
        Outcome run = Tesselin({"--check"});
        return run.status == 1 && run.err.find("fifo.ini: not a regular file") != std::string::npos ? 0 : 1;
      },
      false, 20);
  EXPECT_EQ(status, 0);
}

TEST_F(DemoTest, CheckTellsEveryChangeASaveMakes) {
  std::string text = ReadHost(script);
  // 5 + 195 = 200 bytes, which a save splits into a line of 127 and one of 73.
  const std::string longHeader = "HEAD:" + std::string(195, 'h');
  // A long header line first, a Ctrl-Z in the middle.
  size_t cut = text.find("*END");
  // The end mark must be there: cut is used for substr and for the byte count below.
  ASSERT_NE(cut, std::string::npos);
  // The Ctrl-Z goes in right before the end mark, so the reader loses the text from *END to the
  // end of the file.
  std::ofstream(script, std::ios::binary) << longHeader << "\r\n" << text.substr(0, cut) << '\x1a' << text.substr(cut);
  const std::string before = ReadHost(script);
  Outcome run = Tesselin({"--check"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.find("a save keeps every line"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  line 1: a header or footer line of 200 bytes, over 127: written as 2 lines\n"),
            std::string::npos)
      << run.out;
  // Just the bytes after the Ctrl-Z; the mark itself is not counted, and the header added in front
  // does not matter.
  const std::string lost = std::to_string(text.size() - cut);
  EXPECT_NE(run.out.find(": a Ctrl-Z ends the file for the reader: the " + lost + " bytes after it are lost\n"),
            std::string::npos)
      << run.out;

  // --save asks, gets No, and writes nothing.
  run = Tesselin({"--save"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("(Ctrl-Z)"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("(answered No)"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("script file C:\\V\\DEMO.DAT not written; it is unchanged"), std::string::npos) << run.err;
  EXPECT_EQ(ReadHost(script), before);
  EXPECT_FALSE(fs::exists(settingsFile));

  // CR alone as line ends: the whole file is one line to the reader.
  std::string crOnly = text;
  // Takes the LF out of each CR LF. at is on the CR, so the byte erased is the one after it, and
  // the step forward keeps the search from returning to the same place.
  for (size_t at = 0; (at = crOnly.find("\r\n", at)) != std::string::npos;) crOnly.erase(at + 1, 1), ++at;
  std::ofstream(script, std::ios::binary) << crOnly;
  run = Tesselin({"--check"});
  EXPECT_EQ(run.status, 0) << run.err;
  // Division rounded up: 127 bytes give (127 + 126) / 127 = 1 piece, 128 bytes give 2.
  const long pieces = static_cast<long>((crOnly.size() + 126) / 127);
  EXPECT_NE(run.out.find("  line 1: " + std::to_string(crOnly.size()) +
                         " bytes whose line ends are CR without LF (no line ends to the reader): cut into " +
                         std::to_string(pieces) + " lines of at most 127 bytes with CR LF\n"),
            std::string::npos)
      << run.out;

  // Pieces of long command lines that the reader takes as a head line and as the end mark.
  const std::string entryPiece = "\tRC:" + std::string(123, '1') + "FXYZ:2";
  // The tab, RC: and 123 digits fill exactly 127 bytes, so the second piece starts at byte 128
  // with *END-, which the reader takes for the end mark. entryPiece does the same with a head
  // line.
  const std::string endPiece = "\tRC:" + std::string(123, '2') + "*END-";
  const long line = static_cast<long>(std::count(text.begin(), text.begin() + static_cast<long>(cut), '\n')) + 1;
  std::ofstream(script, std::ios::binary) << text.substr(0, cut) << entryPiece << "\r\n"
                                          << endPiece << "\r\n"
                                          << text.substr(cut);
  run = Tesselin({"--check"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("  line " + std::to_string(line) +
                         ": the piece from byte 128 starts an entry of its own: "
                         "FXYZ:2\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("  line " + std::to_string(line + 1) + ": the piece from byte 128 ends the entries: *END-\n"),
            std::string::npos)
      << run.out;
}

TEST_F(DemoTest, SaveFailuresAreToldWithTheirCause) {
  // A save that fails records no table file.
  fs::permissions(script, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The script has just lost its write permission; it gets it back further down, before the second
  // half of the test.
  const std::string before = ReadHost(script);
  Outcome run = Tesselin({"--save"});
  EXPECT_EQ(run.status, 1);
  // The read-only mark is respected even for a user who could write past it, such as root, so the
  // save has to look at the mode and not just try.
  EXPECT_NE(run.err.find("script file C:\\V\\DEMO.DAT could not be written (it is read-only) (" + script.string() +
                         "); the old file is unchanged"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(ReadHost(script), before);
  EXPECT_FALSE(fs::exists(settingsFile));
  fs::permissions(script, fs::perms::owner_write, fs::perm_options::add);

  // Settings that cannot be written: the script is written, the settings failure is told.
  settingsFile = world.Root() / "no-folder-here" / std::string(300, 's');
  run = Tesselin({"--save"});
  // The status is 1 although the script was written: the settings are part of the job, and the two
  // outputs say which half was done.
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("script file C:\\V\\DEMO.DAT written"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("settings file " + settingsFile.string() +
                         " could not be written (File name too long): the table file is not recorded"),
            std::string::npos)
      << run.err;
}

// CI runs as root, to whom every file is writable: the user here is nobody.
TEST_F(DemoTest, AScriptTheUserMayNotWriteIsNotReplaced) {
  // Opens the folders from drive C up to the world's root, the root included; the loop below does
  // the same for the folders under it.
  for (fs::path dir = world.Root() / "c";; dir = dir.parent_path()) {
    fs::permissions(dir, fs::perms::all, fs::perm_options::add);
    if (dir == world.Root()) break;
  }
  // With the folders writable, the user could replace the script by a rename, which needs rights
  // on the folder and not on the file. Only the script's own mode is left to stop the save.
  for (const auto& item : fs::recursive_directory_iterator(world.Root()))
    if (item.is_directory()) fs::permissions(item.path(), fs::perms::all, fs::perm_options::add);
  // Writable for the owner alone, so the file is read-only to the child but not to the user
  // running the tests.
  fs::permissions(script,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  // Lies in a folder that is open to the child, so that the settings cannot be the reason for a
  // failure.
  settingsFile = world.Root() / "nobody.ini";
  const std::string before = ReadHost(script);
  int status = testing::RunInChild(
      [&] {
        Outcome run = Tesselin({"--save"});
        // Exit code 1 of the child means a wrong status, 2 a wrong message.
        if (run.status != 1) return 1;
        return run.err.find("DEMO.DAT could not be written (it is read-only)") != std::string::npos ? 0 : 2;
      },
      true);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadHost(script), before);
}

TEST_F(DemoTest, CheckWarnsAboutNamesThatDifferOnlyByLetterCase) {
  // The script, and the list folder that only the save looks into.
  fs::copy_file(script, world.Host("C:\\V\\demo.dat"));
  // Two folders side by side, one spelled list and one LIST. The second path is built by hand so
  // that its spelling is used as it stands.
  fs::create_directories(world.Host("C:\\V\\list"));
  fs::create_directories(world.Root() / "c" / "V" / "LIST");
  Outcome run = Tesselin({"--check"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string folder = (world.Root() / "c" / "V").string();
  EXPECT_NE(run.out.find("warning: " + folder +
                         " holds DEMO.DAT and demo.dat, names that differ only by letter case: which one is used "
                         "depends on how the path is spelled\n"),
            std::string::npos)
      << run.out;
  // This pair is apart from the script's own: the check must look at the folders a save will use
  // as well as at the files it reads.
  EXPECT_NE(run.out.find("warning: " + folder + " holds LIST and list, names that differ only by letter case"),
            std::string::npos)
      << run.out;
  // Both pairs are undone, and with only one spelling left for each name no warning may remain.
  fs::remove(world.Host("C:\\V\\demo.dat"));
  fs::remove_all(world.Root() / "c" / "V" / "list");
  run = Tesselin({"--check"});
  EXPECT_EQ(run.out.find("warning"), std::string::npos) << run.out;
}

// Each wrong command line must end with status 2 and a message naming the cause, and must not open
// the window. Only --help, tested at the end, succeeds and leaves standard error empty.
TEST(CommandLineTest, UsageErrorsAndHelp) {
  testing::World world;
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"tesselin", "--bogus"}, 2, "unknown option --bogus"},
      {{"tesselin", "--list", "--save"}, 2, "only one command at a time"},
      {{"tesselin", "--table"}, 2, "--table needs a value"},
      {{"tesselin", "--table", "", "--list"}, 2, "--table needs a path"},
      {{"tesselin", "--table="}, 2, "--table needs a path"},
      {{"tesselin", "-x"}, 2, "unknown option -x"},
      {{"tesselin", "-platform"}, 2, "-platform needs a value"},
      {{"tesselin", "stray"}, 2, "unknown argument stray"},
      {{"tesselin", "--list=yes"}, 2, "--list takes no value"},
      {{"tesselin", "--list", "extra"}, 2, "unknown argument extra"},
      {{"tesselin", "--drive", "CC", "--list"}, 2, "expected X=DIR"},
      {{"tesselin", "--drive", "Q=/no/such/folder", "--list"}, 2, "not a folder"},
      {{"tesselin", "--settings", world.Root().string(), "--list"}, 2, "not a file"},
  };
  // Each case gets fresh streams, as Drain closes them.
  for (const Case& c : cases) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    bool wantsWindow = true;
    int status = RunCommandLine(c.args, out, err, wantsWindow);
    std::string errText = Drain(err);
    EXPECT_EQ(status, c.status) << c.args[1];
    EXPECT_NE(errText.find(c.err), std::string::npos) << errText;
    EXPECT_FALSE(wantsWindow);
    // The text is not looked at; the call is there to close the stream.
    Drain(out);
  }
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  bool wantsWindow = true;
  EXPECT_EQ(RunCommandLine({"tesselin", "--help"}, out, err, wantsWindow), 0);
  EXPECT_NE(Drain(out).find("Usage: tesselin"), std::string::npos);
  EXPECT_EQ(Drain(err), "");
  // Some of these runs took a settings path or may have changed it; later tests start without one.
  SetSettingsPath(std::nullopt);
}

// The version in project(Tesselin VERSION ...) of the build's CMakeLists.txt.
std::string ProjectVersion() {
  std::ifstream in(TESSELIN_SOURCE_DIR "/CMakeLists.txt");
  std::string line;
  const std::string mark = "project(Tesselin VERSION ";
  while (std::getline(in, line))
    if (size_t at = line.find(mark); at != std::string::npos) {
      std::string rest = line.substr(at + mark.size());
      return rest.substr(0, rest.find(' '));
    }
  return "";
}

TEST(CommandLineTest, VersionIsTheProjectsAndNeedsNoFiles) {
  // An empty version would let the comparison below pass on a program that prints none.
  ASSERT_FALSE(ProjectVersion().empty());
  // A settings file that is a folder and a drive that does not exist stop every command but
  // the version.
  testing::World world;
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  bool wantsWindow = true;
  // The same two options are refused with --list in the test above; here they must not even be
  // looked at.
  EXPECT_EQ(RunCommandLine({"tesselin", "--settings", world.Root().string(), "--drive", "Q=/no/such", "--version"}, out,
                           err, wantsWindow),
            0);
  EXPECT_FALSE(wantsWindow);
  EXPECT_EQ(Drain(out), "tesselin " + ProjectVersion() + "\n");
  EXPECT_EQ(Drain(err), "");
  // The first pair was closed by Drain. --version is lenient about files but not about a second
  // command.
  out = std::tmpfile();
  err = std::tmpfile();
  EXPECT_EQ(RunCommandLine({"tesselin", "--version", "--list"}, out, err, wantsWindow), 2);
  EXPECT_NE(Drain(err).find("only one command at a time"), std::string::npos);
  Drain(out);
  SetSettingsPath(std::nullopt);
}

TEST(CommandLineTest, WindowModeKeepsTheToolkitsArguments) {
  testing::World world;
  // Parsing only, nothing is applied: the paths need not exist. Both ways to give a value occur,
  // and --drive=D=/srv is split at the first equals sign, leaving D=/srv.
  ParsedOptions parsed = ParseOptions({"tesselin", "-platform", "offscreen", "--settings=/tmp/x.ini", "-reverse",
                                       "--drive=D=/srv", "--table", "C:\\V\\ME.TBL", "-style=fusion"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.command, Command::Window);
  // The program name stays in front and the order is kept. offscreen has to stay with -platform;
  // taken alone it would be a stray argument.
  EXPECT_EQ(parsed.options.rest,
            (std::vector<std::string>{"tesselin", "-platform", "offscreen", "-reverse", "-style=fusion"}));
  EXPECT_EQ(parsed.options.settingsFile, fs::path("/tmp/x.ini"));
  EXPECT_EQ(parsed.options.drives, std::vector<std::string>{"D=/srv"});
  EXPECT_EQ(parsed.options.table, "C:\\V\\ME.TBL");
}

// The window opens with the options taken: the table of --table as a DOS path, the
// toolkit's arguments kept.
TEST(CommandLineTest, TheWindowGetsTheTakenOptions) {
  testing::World world;
  // Only the folder is made. The table itself is missing, and its path is converted all the same.
  fs::create_directories(world.Root() / "c" / "V");
  std::FILE* err = std::tmpfile();
  std::optional<Options> options = TakeOptions(
      ParseOptions({"tesselin", "--drive", "C=" + (world.Root() / "c").string(), "--table",
                    (world.Root() / "c" / "V" / "ME.TBL").string(), "-style=fusion"}),
      err);
  ASSERT_TRUE(options);
  EXPECT_EQ(options->command, Command::Window);
  // Given as a host path, kept as a DOS path: the part under the root of drive C, with
  // backslashes.
  EXPECT_EQ(options->tableDosPath, "C:\\V\\ME.TBL");
  EXPECT_EQ(options->rest, (std::vector<std::string>{"tesselin", "-style=fusion"}));
  EXPECT_EQ(Drain(err), "");
  SetSettingsPath(std::nullopt);
}

TEST(CommandLineTest, DosPathsForHostPaths) {
  testing::World world;
  platform::DriveMap drives;
  drives.Set('C', world.Root() / "c");
  // D lies inside C, so a path below deep fits both drives.
  drives.Set('D', world.Root() / "c" / "deep");
  platform::Dos().SetDriveMap(drives);
  EXPECT_EQ(DosPathForHost(world.Root() / "c" / "V" / "ME.TBL"), "C:\\V\\ME.TBL");
  // The deeper root wins, which makes this D and not C:\deep, and x/.. is folded away first.
  EXPECT_EQ(DosPathForHost(world.Root() / "c" / "deep" / "x" / ".." / "A.TBL"), "D:\\A.TBL");
  EXPECT_EQ(DosPathForHost(world.Root() / "c"), "C:\\");
  // Below the world's root but on neither drive, hence no DOS path.
  EXPECT_EQ(DosPathForHost(world.Root() / "elsewhere"), std::nullopt);
}

TEST(TerminalUiTest, AnswersSafelyAndSaysSoOnStandardError) {
  std::FILE* err = std::tmpfile();
  TerminalUi ui(err);
  // The answer is tied to the text of the question. It must be one the buttons offer; other
  // questions get the cautious default.
  ui.SetAnswer("give up?", ui::Answer::Yes);
  EXPECT_EQ(ui.MessageBox("note\nmore", "CAP", ui::Buttons::Ok, ui::Icon::None), ui::Answer::Ok);
  // Without a set answer, a box with Cancel is cancelled and a plain Yes/No is answered No, so
  // nothing is agreed to that nobody has confirmed.
  EXPECT_EQ(ui.MessageBox("save?", "CAP", ui::Buttons::YesNo, ui::Icon::None), ui::Answer::No);
  EXPECT_EQ(ui.MessageBox("go on?", "CAP", ui::Buttons::OkCancel, ui::Icon::None), ui::Answer::Cancel);
  EXPECT_EQ(ui.MessageBox("save?", "CAP", ui::Buttons::YesNoCancel, ui::Icon::None), ui::Answer::Cancel);
  EXPECT_EQ(ui.MessageBox("give up?", "CAP", ui::Buttons::YesNo, ui::Icon::None), ui::Answer::Yes);
  platform::LogicalFont font;
  EXPECT_FALSE(ui.ChooseFont(font));
  // Further lines of a message are indented by two blanks. A box with just Ok shows no answer,
  // since there was no choice; the others name the answer given, set or default.
  EXPECT_EQ(Drain(err),
            "tesselin: [CAP] note\n  more\n"
            "tesselin: [CAP] save?\n  (answered No)\n"
            "tesselin: [CAP] go on?\n  (answered Cancel)\n"
            "tesselin: [CAP] save?\n  (answered Cancel)\n"
            "tesselin: [CAP] give up?\n  (answered Yes)\n"
            "tesselin: the font dialog needs a display; cancelled\n");
}

}  // namespace
}  // namespace tesselin

#include "app/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "settings/settings.h"
#include "app/terminal_ui.h"
#include "platform/dos_fs.h"
#include "platform/faults.h"
#include "support/world.h"

namespace tesselin {
namespace {
namespace fs = std::filesystem;

using testing::ReadHost;

struct Outcome {
  int status;
  std::string out, err;
};

std::string Drain(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  std::fclose(file);
  return text;
}

// The demo data copied into a test world, and the command line run on it.
class DemoTest : public ::testing::Test {
 protected:
  testing::World world;
  fs::path settingsFile = world.Root() / "scratch.ini";
  fs::path script = world.Host("C:\\V\\DEMO.DAT");

  DemoTest() {
    fs::copy(fs::path(TESSELIN_SOURCE_DIR) / "examples" / "demo", world.Root() / "c", fs::copy_options::recursive);
  }
  ~DemoTest() override { SetSettingsPath(std::nullopt); }

  Outcome Tesselin(std::vector<std::string> args, bool withTable = true) {
    std::vector<std::string> all = {"tesselin", "--settings", settingsFile.string(), "--drive",
                                    "C=" + (world.Root() / "c").string()};
    if (withTable) all.insert(all.end(), {"--table", "C:\\V\\DEMO.TBL"});
    all.insert(all.end(), args.begin(), args.end());
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    bool wantsWindow = true;
    int status = RunCommandLine(all, out, err, wantsWindow);
    EXPECT_FALSE(wantsWindow);
    return {status, Drain(out), Drain(err)};
  }
};

TEST_F(DemoTest, ListPrintsEveryEntryWithItsMarks) {
  Outcome run = Tesselin({"--list"});
  EXPECT_EQ(run.status, 0) << run.err;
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
  const std::string before = ReadHost(script);
  Outcome run = Tesselin({"--check"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("table file C:\\V\\DEMO.TBL: ok\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("script file C:\\V\\DEMO.DAT: reads, 8 entries\n"), std::string::npos) << run.out;
  for (const char* line : {"  line 8: a comment: * patrol of the Velkarin demo service\n",
                           "  line 9: a global line not understood: SPEED:FAST\n",
                           "a command line of the MAIL entry: @:WRI\n",
                           "  line 52: a comment: * ask for the title lists of libraries 1 and 2\n",
                           "  line 68: a command line no rule takes: PLAY:LOUD\n", "  line 10: an empty line: \n"})
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  EXPECT_EQ(run.out.find("warning"), std::string::npos) << run.out;
  EXPECT_EQ(ReadHost(script), before);
  EXPECT_FALSE(fs::exists(settingsFile));

  fs::remove_all(world.Host("C:\\V\\PATIO"));
  run = Tesselin({"--check"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("  warning: E$ C:\\V\\PATIO\\ is no folder\n"), std::string::npos) << run.out;
}

TEST_F(DemoTest, SaveWritesWhatTheRulesPrescribe) {
  const std::string expected =
      ReadHost(fs::path(TESSELIN_SOURCE_DIR) / "tests" / "app" / "demo_expected" / "DEMO.DAT");
  Outcome run = Tesselin({"--save"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "script file C:\\V\\DEMO.DAT written\n");
  EXPECT_EQ(ReadHost(script), expected);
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

TEST_F(DemoTest, FailedSaveKeepsTheScript) {
  // Settings that need no write, so that every fault hits the script.
  std::ofstream(settingsFile, std::ios::binary) << "[FILE]\r\nTABLE=C:\\V\\DEMO.TBL\r\n[EDIT]\r\nLEN=72\r\n";
  const std::string before = ReadHost(script);
  for (auto op : {platform::faults::Op::Write, platform::faults::Op::Rename}) {
    for (long n = 1;; ++n) {
      platform::faults::FailNth(op, n);
      Outcome run = Tesselin({"--save"}, false);
      platform::faults::Clear();
      if (run.status == 0) {
        EXPECT_NE(ReadHost(script), before);
        std::ofstream(script, std::ios::binary) << before;
        break;
      }
      EXPECT_EQ(run.status, 1);
      EXPECT_NE(run.err.find("could not be written; the old file is unchanged"), std::string::npos) << run.err;
      ASSERT_EQ(ReadHost(script), before) << n;
      ASSERT_LT(n, 5000);
    }
  }
}

TEST_F(DemoTest, TableProblemsFailWithAClearMessage) {
  Outcome run = Tesselin({"--check", "--table", "C:\\V\\NONE.TBL"}, false);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("table file C:\\V\\NONE.TBL does not exist ("), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");

  run = Tesselin({"--check"}, false);  // no table file in the settings either
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("no table file is set"), std::string::npos) << run.err;

  world.WriteLines("C:\\V\\BAD.TBL", {" A$ = C:\\V\\", " B$ = C:\\V\\", " C$ = C:\\V\\", " E$ = C:\\V\\"});
  for (const char* command : {"--check", "--list", "--save"}) {
    run = Tesselin({command, "--table", "C:\\V\\BAD.TBL"}, false);
    EXPECT_EQ(run.status, 1) << command;
    EXPECT_NE(run.err.find("table file C:\\V\\BAD.TBL には\n  必要な変数が設定されていません"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("missing or empty: D$"), std::string::npos) << run.err;
  }
  EXPECT_FALSE(fs::exists(settingsFile));
}

TEST_F(DemoTest, ScriptProblemsFail) {
  fs::remove(script);
  Outcome run = Tesselin({"--list"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("C:\\V\\DEMO.DAT does not exist"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(script));

  fs::create_directories(script);  // a folder in the script's place
  run = Tesselin({"--save"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(".DAT が読めません\n  パスの指定をやり直しますか？\n  (answered No)"), std::string::npos)
      << run.err;
}

TEST_F(DemoTest, HostPathsForTheTable) {
  Outcome run = Tesselin({"--list", "--table", (world.Root() / "c" / "v" / "demo.tbl").string()}, false);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("星の会議室フォーラム"), std::string::npos);
  run = Tesselin({"--list", "--table", "/nowhere/DEMO.TBL"}, false);
  // Drive C is the world, so /nowhere lies on no drive.
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("not on a mapped drive"), std::string::npos) << run.err;
}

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
      {{"tesselin", "--list=yes"}, 2, "--list takes no value"},
      {{"tesselin", "--list", "extra"}, 2, "unknown argument extra"},
      {{"tesselin", "--drive", "CC", "--list"}, 2, "expected X=DIR"},
      {{"tesselin", "--drive", "Q=/no/such/folder", "--list"}, 2, "not a folder"},
      {{"tesselin", "--settings", world.Root().string(), "--list"}, 2, "not a file"},
  };
  for (const Case& c : cases) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    bool wantsWindow = true;
    int status = RunCommandLine(c.args, out, err, wantsWindow);
    std::string errText = Drain(err);
    EXPECT_EQ(status, c.status) << c.args[1];
    EXPECT_NE(errText.find(c.err), std::string::npos) << errText;
    EXPECT_FALSE(wantsWindow);
    Drain(out);
  }
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  bool wantsWindow = true;
  EXPECT_EQ(RunCommandLine({"tesselin", "--help"}, out, err, wantsWindow), 0);
  EXPECT_NE(Drain(out).find("Usage: tesselin"), std::string::npos);
  EXPECT_EQ(Drain(err), "");
  SetSettingsPath(std::nullopt);
}

TEST(CommandLineTest, WindowModeKeepsTheToolkitsArguments) {
  testing::World world;
  ParsedOptions parsed = ParseOptions({"tesselin", "-platform", "offscreen", "--settings=/tmp/x.ini",
                                       "--drive=D=/srv", "--table", "C:\\V\\ME.TBL"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.command, Command::Window);
  EXPECT_EQ(parsed.options.rest, (std::vector<std::string>{"tesselin", "-platform", "offscreen"}));
  EXPECT_EQ(parsed.options.settingsFile, fs::path("/tmp/x.ini"));
  EXPECT_EQ(parsed.options.drives, std::vector<std::string>{"D=/srv"});
  EXPECT_EQ(parsed.options.table, "C:\\V\\ME.TBL");
}

TEST(CommandLineTest, DosPathsForHostPaths) {
  testing::World world;
  platform::DriveMap drives;
  drives.Set('C', world.Root() / "c");
  drives.Set('D', world.Root() / "c" / "deep");
  platform::Dos().SetDriveMap(drives);
  EXPECT_EQ(DosPathForHost(world.Root() / "c" / "V" / "ME.TBL"), "C:\\V\\ME.TBL");
  EXPECT_EQ(DosPathForHost(world.Root() / "c" / "deep" / "x" / ".." / "A.TBL"), "D:\\A.TBL");
  EXPECT_EQ(DosPathForHost(world.Root() / "c"), "C:\\");
  EXPECT_EQ(DosPathForHost(world.Root() / "elsewhere"), std::nullopt);
}

TEST(TerminalUiTest, AnswersSafelyAndSaysSoOnStandardError) {
  std::FILE* err = std::tmpfile();
  TerminalUi ui(err);
  ui.SetAnswer("give up?", ui::Answer::Yes);
  EXPECT_EQ(ui.MessageBox("note\nmore", "CAP", ui::Buttons::Ok, ui::Icon::None), ui::Answer::Ok);
  EXPECT_EQ(ui.MessageBox("save?", "CAP", ui::Buttons::YesNo, ui::Icon::None), ui::Answer::No);
  EXPECT_EQ(ui.MessageBox("go on?", "CAP", ui::Buttons::OkCancel, ui::Icon::None), ui::Answer::Cancel);
  EXPECT_EQ(ui.MessageBox("save?", "CAP", ui::Buttons::YesNoCancel, ui::Icon::None), ui::Answer::Cancel);
  EXPECT_EQ(ui.MessageBox("give up?", "CAP", ui::Buttons::YesNo, ui::Icon::None), ui::Answer::Yes);
  platform::LogicalFont font;
  EXPECT_FALSE(ui.ChooseFont(font));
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

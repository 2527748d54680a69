/*
 * Checks how the program gets its patrol script: first a table, chosen or stored, then the
 * folders, line length and font, then the .DAT script that shares the table's base name. The
 * fixture lays out a small C:\V folder, and a test scripts the questions and their answers before
 * it calls one of the load functions. Afterwards the tests look at the PatrolScript, the settings
 * file and the files on disk. Where a test loads more than once, script, env and the settings
 * carry over, so the order of its loads matters.
 */
#include "app/environment.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/load_report_message.h"
#include "platform/codec.h"
#include "settings/settings.h"
#include "support/scripted_ui.h"
#include "support/world.h"
#include "table/table_choice.h"

namespace tesselin {
namespace {
namespace fs = std::filesystem;
using testing::CrLf;

using testing::Sjis;

// GoogleTest makes a new fixture for each test, so script starts without entries and env with its
// defaults. Under those defaults a load writes settings: the first test sets no flag and still
// finds the table recorded.
class EnvironmentTest : public ::testing::Test {
 protected:
  testing::World world;
  testing::ScriptedServices ui;
  PatrolScript script;
  Environment env;

  EnvironmentTest() {
    world.WriteLines("C:\\V\\AB123.TBL", {" A$ = C:\\V\\", " B$ = C:\\V\\SCAN\\No.3", " C$ = C:\\V\\MAIL\\",
                                          " D$ = C:\\V\\FORUM\\", " E$ = C:\\V\\PATIO\\", " R$ = C:\\V\\LIST\\"});
    world.WriteLines("C:\\V\\AB123.DAT", {"CRT:OFF", "*-------", "FORUM:FONE", "*/First", "\tRC:3", "*END----"});
  }
};

TEST_F(EnvironmentTest, FirstRunChoosesTheTableAndRecordsIt) {
  // Leaving the chooser without a file brings this question, and No leads back to the chooser,
  // which gives the table on its second call.
  ui.ExpectMessage(table_texts::GiveUpQuestion(), "Velkarin.TBL", ui::Buttons::YesNo, ui::Answer::No);
  int calls = 0;
  ui.SetChooser([&](const ui::FileChooserRequest&) -> std::optional<std::string> {
    if (++calls == 1) return std::nullopt;
    return "C:\\V\\AB123.TBL";
  });
  ASSERT_TRUE(LoadScript(script, ui, env));
  EXPECT_EQ(script.id, "AB123");
  EXPECT_EQ(script.scriptDir, "C:\\V\\");
  EXPECT_EQ(script.scanDir, "C:\\V\\SCAN\\");
  EXPECT_EQ(script.mailDir, "C:\\V\\MAIL\\");
  EXPECT_EQ(script.forumDir, "C:\\V\\FORUM\\");
  EXPECT_EQ(script.patioHpDir, "C:\\V\\PATIO\\");
  EXPECT_EQ(script.mesLibDir, "C:\\V\\LIST\\");
  EXPECT_EQ(script.lineLength, 72);
  EXPECT_EQ(script.editFont, ParseEditFont("TERMINAL,-14,0,0,0,400,0,0,0,128"));
  ASSERT_EQ(script.EntryCount(), 1u);
  EXPECT_EQ(script.EntryAt(0)->name, "FONE");
  EXPECT_EQ(GetSettingString(settings::kFile, settings::kTable, ""), "C:\\V\\AB123.TBL");
  // The default of -1 would show a missing key, so 72 comes back only if the load wrote it.
  EXPECT_EQ(GetSettingInt(settings::kEdit, settings::kLen, -1), 72);
}

// A settings file that cannot be written is told once, and the program goes on with the
// chosen table and the default line length.
TEST_F(EnvironmentTest, AFirstRunWhoseSettingsCannotBeWrittenIsToldOnce) {
  world.BlockSettings();
  ui.SetChooser([](const ui::FileChooserRequest&) -> std::optional<std::string> { return "C:\\V\\AB123.TBL"; });
  // A first run has two values to record, the table path and the length, but a single message is
  // scripted for both.
  ui.ExpectMessage(SettingsNotWrittenMessage(), "TESSELIN", ui::Buttons::Ok, ui::Answer::Ok);
  ASSERT_TRUE(LoadScript(script, ui, env));
  EXPECT_EQ(script.id, "AB123");
  EXPECT_EQ(script.lineLength, 72);
}

TEST_F(EnvironmentTest, StoredSettingsAreUsed) {
  WriteSettingString(settings::kFile, settings::kTable, "C:\\V\\AB123.TBL");
  WriteSettingInt(settings::kEdit, settings::kLen, 60);
  // The string ends with its sixth field, the weight 700. The charset is left out and is expected
  // to read as 0.
  WriteSettingString(settings::kEdit, settings::kFont, "COURIER,-12,0,0,0,700");
  ASSERT_TRUE(LoadEnvironment(script, ui, env));
  EXPECT_EQ(script.lineLength, 60);
  EXPECT_EQ(script.editFont.face, "COURIER");
  EXPECT_EQ(script.editFont.weight, 700);
  EXPECT_EQ(script.editFont.charset, 0);

  // A stored length of 0 is replaced by 72 and recorded without a scripted message, unlike the 200
  // in the next test.
  WriteSettingInt(settings::kEdit, settings::kLen, 0);
  WriteSettingString(settings::kEdit, settings::kFont, "");
  ASSERT_TRUE(LoadEnvironment(script, ui, env));
  EXPECT_EQ(script.lineLength, 72);
  EXPECT_EQ(GetSettingInt(settings::kEdit, settings::kLen, -1), 72);
  EXPECT_EQ(script.editFont.face, "TERMINAL");
  EXPECT_EQ(GetSettingString(settings::kEdit, settings::kFont, "x"), "");  // the empty value stays
}

// A hand-made length the message boxes cannot take (wider than the screen, body lines over
// the 127 bytes the reader takes) is replaced by 72, told once, and recorded.
TEST_F(EnvironmentTest, ALineLengthOutOfRangeIsUsedAs72AndToldOnce) {
  WriteSettingString(settings::kFile, settings::kTable, "C:\\V\\AB123.TBL");
  WriteSettingString(settings::kEdit, settings::kLen, "200");
  // The message quotes the text found in the settings, 200, not the 72 used in its place.
  ui.ExpectMessage(LineLengthRefusedMessage("200"), "TESSELIN", ui::Buttons::Ok, ui::Answer::Ok);
  ASSERT_TRUE(LoadEnvironment(script, ui, env));
  EXPECT_EQ(script.lineLength, 72);
  EXPECT_EQ(GetSettingString(settings::kEdit, settings::kLen, ""), "72");
  // The first load stored 72, so this one finds a length in range.
  ASSERT_TRUE(LoadEnvironment(script, ui, env)) << "a second load tells nothing";
  EXPECT_EQ(script.lineLength, 72);

  // Read-only loads do not write it: they tell it at every load.
  WriteSettingString(settings::kEdit, settings::kLen, "100");
  env.writeSettings = false;
  for (int load = 0; load < 2; ++load) {
    ui.ExpectMessage(LineLengthRefusedMessage("100"), "TESSELIN", ui::Buttons::Ok, ui::Answer::Ok);
    ASSERT_TRUE(LoadEnvironment(script, ui, env));
    EXPECT_EQ(script.lineLength, 72);
  }
  EXPECT_EQ(GetSettingString(settings::kEdit, settings::kLen, ""), "100");
}

TEST_F(EnvironmentTest, GivingUpChangesNothing) {
  ui.ExpectMessage(table_texts::GiveUpQuestion(), "Velkarin.TBL", ui::Buttons::YesNo, ui::Answer::Yes);
  // Marks the script beforehand: a load that filled in fields before giving up would leave AB123
  // or 72 here.
  script.id = "OLD";
  script.lineLength = 5;
  EXPECT_FALSE(LoadScript(script, ui, env));
  EXPECT_EQ(script.id, "OLD");
  EXPECT_EQ(script.lineLength, 5);
  EXPECT_EQ(script.EntryCount(), 0u);
  EXPECT_FALSE(fs::exists(SettingsPath()));
}

TEST_F(EnvironmentTest, ReadOnlyLoadWritesNoSettings) {
  // Hands the table over through env, because storing its path would create the very settings file
  // whose absence is checked below.
  env.tablePath = "C:\\V\\AB123.TBL";
  env.writeSettings = false;
  ASSERT_TRUE(LoadEnvironment(script, ui, env));
  EXPECT_EQ(script.lineLength, 72);
  EXPECT_FALSE(fs::exists(SettingsPath()));

  // The same env, now allowed to write, records the path it was given, so the flag alone held the
  // first load back.
  env.writeSettings = true;
  ASSERT_TRUE(LoadEnvironment(script, ui, env));
  EXPECT_EQ(GetSettingString(settings::kFile, settings::kTable, ""), "C:\\V\\AB123.TBL");
}

TEST_F(EnvironmentTest, StartupAsksAgainAfterAFailedLoad) {
  WriteSettingString(settings::kFile, settings::kTable, "C:\\V\\AB123.TBL");
  // The script name is taken by a folder: it can be neither read nor created.
  fs::remove(world.Host("C:\\V\\AB123.DAT"));
  world.MakeDir("C:\\V\\AB123.DAT");
  // The path is the table's with .TBL taken off, so the text reads C:\V\AB123.DAT. The wording is
  // spelled out here, while the tests below take it from LoadFailedQuestion().
  const std::string question = "C:\\V\\AB123" + Sjis(".DAT が読めません\nパスの指定をやり直しますか？");
  ui.ExpectMessage(question, Sjis("データの読み込み"), ui::Buttons::YesNo, ui::Answer::Yes);
  ui.ExpectMessage(question, Sjis("データの読み込み"), ui::Buttons::YesNo, ui::Answer::Yes);
  int runs = 0;
  // Called after each Yes. The first run leaves the folder in place, so the load fails again and
  // the second question comes. The second run puts a readable script there, and the third load
  // succeeds.
  auto pathSettings = [&](PatrolScript& s) {
    EXPECT_EQ(&s, &script);
    if (++runs < 2) return;
    fs::remove(world.Host("C:\\V\\AB123.DAT"));
    world.WriteLines("C:\\V\\AB123.DAT", {"*-------", "FORUM:FONE", "*/First", "FORUM:FTWO", "*/Second", "*END----"});
  };
  ASSERT_TRUE(LoadAtStartup(script, ui, env, pathSettings));
  EXPECT_EQ(runs, 2);
  ASSERT_EQ(script.EntryCount(), 2u);
  EXPECT_EQ(script.EntryAt(0)->label, "First");
  EXPECT_EQ(script.EntryAt(1)->label, "Second");
}

TEST_F(EnvironmentTest, AnsweringNoEndsWithoutWriting) {
  WriteSettingString(settings::kFile, settings::kTable, "C:\\V\\AB123.TBL");
  fs::remove(world.Host("C:\\V\\AB123.DAT"));
  world.MakeDir("C:\\V\\AB123.DAT");
  ui.ExpectMessage("C:\\V\\AB123" + LoadFailedQuestion(), LoadFailedCaption(), ui::Buttons::YesNo, ui::Answer::No);
  bool ran = false;
  // After No the path settings must not open, and the folder that blocks the script's name stays
  // as it was.
  EXPECT_FALSE(LoadAtStartup(script, ui, env, [&](PatrolScript&) { ran = true; }));
  EXPECT_FALSE(ran);
  EXPECT_TRUE(fs::is_directory(world.Host("C:\\V\\AB123.DAT")));
}

TEST_F(EnvironmentTest, GivingUpAtStartupAsksWithAnEmptyPath) {
  ui.ExpectMessage(table_texts::GiveUpQuestion(), "Velkarin.TBL", ui::Buttons::YesNo, ui::Answer::Yes);
  // No table was chosen, so no path stands before the question. The answer No also keeps the null
  // callback from being called.
  ui.ExpectMessage(LoadFailedQuestion(), LoadFailedCaption(), ui::Buttons::YesNo, ui::Answer::No);
  EXPECT_FALSE(LoadAtStartup(script, ui, env, nullptr));
}

// A Ctrl-Z in the middle hides the rest of the script from the reader, and a save would
// drop it: the user is asked before the script is used.
TEST_F(EnvironmentTest, AScriptCutByACtrlZIsUsedOnlyWhenTheUserSaysSo) {
  WriteSettingString(settings::kFile, settings::kTable, "C:\\V\\AB123.TBL");
  const std::string text = CrLf({"CRT:OFF", "*-------", "FORUM:FONE"}) + "\x1a" + CrLf({"FORUM:FTWO", "*END----"});
  world.Write("C:\\V\\AB123.DAT", text);
  const std::string question = Sjis(
      "C:\\V\\AB123.DAT を保存すると、次の行は読み込んだとおりには書かれません。\n"
      "4 行目: ファイルの終わりの印 (Ctrl-Z) があり、保存すると、その後ろの 22 バイトは失われます\n"
      "ファイルは「保存終了」を押すまで書き換えられません。\nこのまま使いますか？");
  // No must leave the script without entries although FONE could be read. Yes then keeps FONE
  // alone, as FTWO lies behind the mark.
  ui.ExpectMessage(question, LoadFailedCaption(), ui::Buttons::YesNo, ui::Answer::No);
  EXPECT_FALSE(LoadScript(script, ui, env));
  EXPECT_EQ(script.EntryCount(), 0u);
  ui.ExpectMessage(question, LoadFailedCaption(), ui::Buttons::YesNo, ui::Answer::Yes);
  ASSERT_TRUE(LoadScript(script, ui, env));
  ASSERT_EQ(script.EntryCount(), 1u);
  EXPECT_EQ(script.EntryAt(0)->name, "FONE");
  // Yes accepts the shortened script in memory only; the hidden bytes are still in the file.
  EXPECT_EQ(world.Read("C:\\V\\AB123.DAT"), text);

  // A Ctrl-Z as the last byte hides nothing: no question.
  world.Write("C:\\V\\AB123.DAT", CrLf({"CRT:OFF", "*-------", "FORUM:FONE", "*END----"}) + "\x1a");
  script.DeleteAllEntries();
  EXPECT_TRUE(LoadScript(script, ui, env));
}

// Whatever a save would write otherwise than the file holds it is told once, in line order,
// and the file stays as it is.
TEST_F(EnvironmentTest, TheLoadReportListsWhatASaveWouldChange) {
  WriteSettingString(settings::kFile, settings::kTable, "C:\\V\\AB123.TBL");
  // A command line of 146 bytes whose byte 128 begins a forum's head line.
  const std::string split = "\tRC:" + std::string(123, '1') + "FXYZ:2" + std::string(13, '3');
  const std::string longHeader(130, 'H');
  const std::string text = CrLf({longHeader, "*-------", "* my own comment", "XMODE:9", "FORUM:FONE", "*/First", split,
                                 "", "FORUM:MAILBOX", "\tRC:5", "*END----"});
  world.Write("C:\\V\\AB123.DAT", text);
  const std::string message = Sjis(
      "C:\\V\\AB123.DAT を保存すると、次の行は読み込んだとおりには書かれません。\n"
      "1 行目: 130 バイトの行は、保存すると 2 行に分かれます\n"
      "3 行目: 注釈「* my own comment」は、保存すると消えます\n"
      "4 行目: 解釈できない行「XMODE:9」は、保存すると消えます\n"
      "7 行目: 146 バイトの行は、2 行に分けて読まれます\n"
      "7 行目: 128 バイト目からが新しい巡回先「FXYZ:23333333333333」として読まれます\n"
      "8 行目: 空行は、保存すると消えます\n"
      "10 行目: MAIL の命令「RC:5」は、保存すると消えます\n"
      "ファイルは「保存終了」を押すまで書き換えられません。");
  // Only Ok is offered: this report informs, while the Ctrl-Z question can stop the load.
  ui.ExpectMessage(message, LoadFailedCaption(), ui::Buttons::Ok, ui::Answer::Ok);
  ASSERT_TRUE(LoadScript(script, ui, env));
  // The three are FONE, the piece that begins at byte 128, and MAILBOX.
  EXPECT_EQ(script.EntryCount(), 3u) << "the piece is an entry of its own until the user mends the line";
  EXPECT_EQ(world.Read("C:\\V\\AB123.DAT"), text);
}

TEST_F(EnvironmentTest, ALongLoadReportListsTheFirstFindingsAndCountsTheRest) {
  WriteSettingString(settings::kFile, settings::kTable, "C:\\V\\AB123.TBL");
  // The text has no *END---- line and no finding is expected for that, so the 20 comments make up
  // the whole count.
  std::string text = CrLf({"*-------", "FORUM:FONE"});
  const std::string longComment = "*" + std::string(60, 'c');
  for (int i = 0; i < 20; ++i) text += CrLf({longComment});
  world.Write("C:\\V\\AB123.DAT", text);
  std::string message = Sjis("C:\\V\\AB123.DAT を保存すると、次の行は読み込んだとおりには書かれません。\n");
  // Of the 61 bytes of a comment the report quotes the first 40, the star and 39 letters, and an
  // ellipsis stands for the rest.
  const std::string quoted = "*" + std::string(39, 'c') + Sjis("…");
  for (size_t line = 3; line < 3 + kLoadReportListed; ++line)
    message += std::to_string(line) + Sjis(" 行目: 注釈「") + quoted + Sjis("」は、保存すると消えます\n");
  message += Sjis("ほか ") + std::to_string(20 - kLoadReportListed) + Sjis(" 件\n") +
             Sjis("ファイルは「保存終了」を押すまで書き換えられません。");
  ui.ExpectMessage(message, LoadFailedCaption(), ui::Buttons::Ok, ui::Answer::Ok);
  ASSERT_TRUE(LoadScript(script, ui, env));
}

}  // namespace
}  // namespace tesselin

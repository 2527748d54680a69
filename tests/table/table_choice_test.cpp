/*
 * Exercises EnsureTable, which brings a TableSettings to a table that reads and holds its
 * variables or else gives up, and RecordTablePath, which stores a path in the settings. Tests
 * place table files in a temporary world, script the messages and file chooser the services will
 * meet, then look at the table's path, id and folders. A path already set in the table is used,
 * otherwise the recorded one; if that leads to no valid table, the chooser is asked until a file
 * is valid or the user gives up. Choosing and recording are separate steps, so EnsureTable leaves
 * the settings as they were.
 */
#include "table/table_choice.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/faults.h"
#include "settings/settings.h"
#include "support/scripted_ui.h"
#include "support/world.h"

namespace tesselin {
namespace {
using testing::Sjis;
namespace faults = platform::faults;

const std::string kPath = "C:\\V\\ME.TBL";
// Holds the five variables a table must have. R$ is left out because a table is valid without it.
const std::initializer_list<std::string_view> kPlainTable = {
    " A$ = C:\\V\\", " B$ = C:\\V\\SCAN\\No.3", " C$ = C:\\V\\", " D$ = C:\\V\\FORUM\\", " E$ = C:\\V\\PATIO\\"};

class TableChoiceTest : public ::testing::Test {
 protected:
  testing::World world;
  testing::ScriptedServices services;
  TableSettings table;
};

TEST_F(TableChoiceTest, ATableThatReadsNeedsNoQuestionAndGivesItsId) {
  world.WriteLines("C:\\V\\SUB.DIR\\AB12345.TBL", kPlainTable);
  // The id is the file name without folder and extension. The dot in the folder name must not cut
  // it short, and the folders' lower case does not stop the file from being found.
  table.tablePath = "c:\\v\\sub.dir\\AB12345.TBL";
  ASSERT_TRUE(EnsureTable(table, services));
  EXPECT_EQ(table.id, "AB12345");
  EXPECT_EQ(table.forumDir, "C:\\V\\FORUM\\");
}

TEST_F(TableChoiceTest, WithoutAPathTheRecordedTableIsRead) {
  world.WriteLines(kPath, kPlainTable);
  WriteSettingString(settings::kFile, settings::kTable, kPath);
  ASSERT_TRUE(EnsureTable(table, services));
  EXPECT_EQ(table.tablePath, kPath);
  EXPECT_EQ(table.id, "ME");
}

// The recorded file reads but lacks variables, so that is told first. The first chooser call
// returns nothing, which brings the give-up question; its No leads to the second call, which
// returns a valid file.
TEST_F(TableChoiceTest, AsksForAnotherFileUntilOneIsValid) {
  world.WriteLines("C:\\V\\BAD.TBL", {"A$ = C:\\V\\", "D # = mistyped"});
  world.WriteLines(kPath, kPlainTable);
  WriteSettingString(settings::kFile, settings::kTable, "C:\\V\\BAD.TBL");

  services.ExpectMessage("C:\\V\\BAD.TBL" + table_texts::MissingVariables(), "Velkarin.TBL", ui::Buttons::Ok,
                         ui::Answer::Ok);
  services.ExpectMessage(Sjis("ﾌｧｲﾙの指定をあきらめますか？"), "Velkarin.TBL", ui::Buttons::YesNo, ui::Answer::No);
  int calls = 0;
  services.SetChooser([&](const ui::FileChooserRequest& request) -> std::optional<std::string> {
    EXPECT_EQ(request.caption, Sjis("Velkarin.TBL を選択"));
    EXPECT_EQ(request.startDir, "\\");
    EXPECT_EQ(request.pattern, "*.TBL");
    EXPECT_FALSE(request.directoryMode);
    // By the time the chooser opens, the rejected path has been replaced by the bare pattern.
    EXPECT_EQ(table.tablePath, "*.TBL");
    if (++calls == 1) return std::nullopt;
    return kPath;
  });
  ASSERT_TRUE(EnsureTable(table, services));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(table.tablePath, kPath);
  EXPECT_EQ(table.id, "ME");
  EXPECT_EQ(table.forumDir, "C:\\V\\FORUM\\");
  EXPECT_EQ(table_texts::MissingVariables(), Sjis(" には\n必要な変数が設定されていません\n\n誤ったﾌｧｲﾙを指定している可"
                                                  "能性があります\nもう一度指定してください"));
  // Finding a table records nothing: that is the caller's step.
  EXPECT_EQ(GetSettingString(settings::kFile, settings::kTable, ""), "C:\\V\\BAD.TBL");
}

// With no path, no settings and no table on the drive, giving up leaves the pattern as the path
// and the id empty.
TEST_F(TableChoiceTest, FirstRunWithoutSettingsGivesUp) {
  services.ExpectMessage(table_texts::GiveUpQuestion(), "Velkarin.TBL", ui::Buttons::YesNo, ui::Answer::Yes);
  EXPECT_FALSE(EnsureTable(table, services));
  EXPECT_EQ(table.tablePath, "*.TBL");
  EXPECT_TRUE(table.id.empty());
}

TEST_F(TableChoiceTest, AFirstStartOffersTheTablesFoundOnTheDrives) {
  world.WriteLines("C:\\velk\\ab12.tbl", kPlainTable);
  int calls = 0;
  services.SetChooser([&](const ui::FileChooserRequest& request) -> std::optional<std::string> {
    ++calls;
    EXPECT_EQ(request.startDir, "C:\\VELK\\");
    // The file was created in lower case, yet the offer and its start folder are in upper case.
    EXPECT_EQ(request.offered, std::vector<std::string>{"C:\\VELK\\AB12.TBL"});
    // Nothing is written before the user chose.
    EXPECT_FALSE(std::filesystem::exists(SettingsPath()));
    if (calls == 1) return std::nullopt;
    return request.offered.front();
  });
  services.ExpectMessage(table_texts::GiveUpQuestion(), "Velkarin.TBL", ui::Buttons::YesNo, ui::Answer::No);
  ASSERT_TRUE(EnsureTable(table, services));
  EXPECT_EQ(calls, 2) << "the chooser offers the same table again after a No to giving up";
  EXPECT_EQ(table.id, "AB12");
  EXPECT_EQ(table.forumDir, "C:\\V\\FORUM\\");
  EXPECT_FALSE(std::filesystem::exists(SettingsPath())) << "recording is the caller's step";
}

TEST_F(TableChoiceTest, OnlyAFirstStartLooksForTables) {
  world.WriteLines("C:\\VELK\\AB12.TBL", kPlainTable);
  WriteSettingString(settings::kFile, settings::kTable, "C:\\GONE\\ME.TBL");
  // A recorded path, even to a file that is gone, means this is no first start: the table in
  // C:\VELK is not offered and the chooser starts at the root.
  services.SetChooser([&](const ui::FileChooserRequest& request) -> std::optional<std::string> {
    EXPECT_EQ(request.startDir, "\\");
    EXPECT_TRUE(request.offered.empty());
    return std::nullopt;
  });
  services.ExpectMessage(table_texts::GiveUpQuestion(), "Velkarin.TBL", ui::Buttons::YesNo, ui::Answer::Yes);
  EXPECT_FALSE(EnsureTable(table, services));
}

TEST_F(TableChoiceTest, RecordingWritesOnlyAChangedPathAndTellsAFailure) {
  ASSERT_TRUE(RecordTablePath(kPath, services));
  EXPECT_EQ(GetSettingString(settings::kFile, settings::kTable, ""), kPath);

  // Already recorded: nothing is written, so a settings file that cannot be written does
  // not stand in the way.
  faults::FailNth(faults::Op::Rename, 1);
  EXPECT_TRUE(RecordTablePath(kPath, services));
  EXPECT_EQ(faults::Count(faults::Op::Rename), 0);

  services.ExpectMessage(SettingsNotWrittenMessage(), "TESSELIN", ui::Buttons::Ok, ui::Answer::Ok);
  // The check above made no rename, so the armed fault is still waiting and strikes the first
  // rename of this call. The old path must survive it.
  EXPECT_FALSE(RecordTablePath("C:\\W\\XY9.TBL", services));
  EXPECT_EQ(GetSettingString(settings::kFile, settings::kTable, ""), kPath);
  EXPECT_EQ(SettingsNotWrittenMessage(), Sjis("設定ファイルに書き込めませんでした\n") + SettingsPath().string());
}

}  // namespace
}  // namespace tesselin

/*
 * Gets a table file that can be read and has its required variables, asking the user until there
 * is one or they give up. EnsureTable passes each candidate path through ReadTable and CheckTable,
 * and a newly chosen path goes round the same loop. The other functions ask before a changed file
 * is overwritten and store the path in the settings.
 */
#include "table/table_choice.h"

#include <optional>
#include <string_view>

#include "platform/codec.h"
#include "platform/dos_fs.h"
#include "platform/file_search.h"
#include "settings/settings.h"

namespace tesselin {

using platform::Sjis;

namespace {
// Start folder of the chooser when the search found no table.
constexpr std::string_view kChooserStart = "\\";
constexpr std::string_view kTablePattern = "*.TBL";
}  // namespace

namespace table_texts {
// The path is joined unconverted to Shift-JIS text, so it must be in Shift-JIS already.
std::string ChangedOnDiskQuestion(const std::string& dosPath) {
  return dosPath + Sjis(" は\n読み込んだ後にほかのプログラムで変更されています\n\n上書きしますか？\n") +
         Sjis("(いいえ: ディスクの内容を残し、画面に戻ります)");
}
const std::string& ChooserCaption() {
  static const std::string text = Sjis("Velkarin.TBL を選択");
  return text;
}
const std::string& GiveUpQuestion() {
  static const std::string text = Sjis("ﾌｧｲﾙの指定をあきらめますか？");
  return text;
}
}  // namespace table_texts

std::vector<std::string> FindTables() { return platform::FindOnDrives(kTablePattern); }

bool EnsureTable(TableSettings& table, ui::Services& services) {
  ui::Ui& ui = services.ui;
  if (table.tablePath.empty())
    table.tablePath = GetSettingString(settings::kFile, settings::kTable, settings::kDefaultTable);
  // With no table set, the chooser offers the tables found on the drives (looked for once,
  // when it first opens; nothing is written until the user chose).
  bool lookForTables = table.tablePath == settings::kDefaultTable && services.chooseFile;
  std::vector<std::string> found;
  for (;;) {
    // A file that cannot be read leads straight to the chooser without a message; only missing
    // variables are reported here.
    if (table.ReadTable()) {
      if (table.CheckTable()) {
        table.TakeIdFromPath();
        return true;
      }
      ui.MessageBox(table.tablePath + table_texts::MissingVariables(), table_texts::Caption(), ui::Buttons::Ok,
                    ui::Icon::Warning);
      // Drops the rejected path: otherwise a No to the give-up question would read the same file
      // and show the same warning again.
      table.tablePath = std::string(kTablePattern);
    }
    if (lookForTables) {
      found = FindTables();
      lookForTables = false;
    }
    ui::FileChooserRequest request{table_texts::ChooserCaption(), std::string(kChooserStart),
                                   std::string(kTablePattern), false, found};
    if (!found.empty()) request.startDir = platform::SplitDosPath(found.front()).first;
    if (std::optional<std::string> path = services.Choose(request)) {
      table.tablePath = *path;
      continue;
    }
    // Any answer but Yes goes back to the top of the loop and on to the chooser.
    if (ui.MessageBox(table_texts::GiveUpQuestion(), table_texts::Caption(), ui::Buttons::YesNo, ui::Icon::Question) ==
        ui::Answer::Yes)
      return false;
  }
}

bool OverwriteChangedFile(const std::string& dosPath, const std::string& caption, ui::Ui& ui) {
  return ui.MessageBox(table_texts::ChangedOnDiskQuestion(dosPath), caption, ui::Buttons::YesNo, ui::Icon::Warning) ==
         ui::Answer::Yes;
}

bool RecordTablePath(const std::string& tablePath, ui::Ui& ui) {
  // The empty fallback makes a missing key differ from a real path, so it gets written. At most
  // 259 bytes are read back, so a longer path never matches and is written each time.
  if (GetSettingString(settings::kFile, settings::kTable, "") == tablePath) return true;
  if (WriteSettingString(settings::kFile, settings::kTable, tablePath)) return true;
  TellSettingsNotWritten(ui);
  return false;
}

}  // namespace tesselin

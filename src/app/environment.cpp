/*
 * Fills a script with its folders, line length and font, loads it, and questions the user when
 * that fails. The calls nest: LoadAtStartup repeats LoadScript, which runs LoadEnvironment first
 * and then the script's own load and report. A failure travels up as false, and LoadAtStartup
 * turns it into a question and another attempt. AcceptEndMark stands apart and asks about a script
 * already loaded.
 */
#include "app/environment.h"

#include <algorithm>

#include "app/load_report_message.h"
#include "platform/codec.h"
#include "settings/settings.h"
#include "table/table_choice.h"

namespace tesselin {

using platform::Sjis;

const std::string& LoadFailedQuestion() {
  static const std::string text = Sjis(".DAT が読めません\nパスの指定をやり直しますか？");
  return text;
}

const std::string& LoadFailedCaption() {
  static const std::string text = Sjis("データの読み込み");
  return text;
}

// Only the literals pass through Sjis; scriptPath is joined as it stands and has to be in the same
// encoding already.
std::string EndMarkQuestion(const std::string& scriptPath, long line, long long bytes) {
  return scriptPath + Sjis(" の ") + std::to_string(line) +
         Sjis(" 行目にファイルの終わりの印 (Ctrl-Z) があります。\n") + Sjis("保存すると、その後ろの ") +
         std::to_string(bytes) + Sjis(" バイトは失われます。\n") + Sjis("このまま使いますか？");
}

bool AcceptEndMark(const PatrolScript& script, ui::Ui& ui) {
  if (script.BytesAfterEndMark() == 0) return true;
  std::string question = EndMarkQuestion(script.ScriptPath(), script.EndMarkLine(), script.BytesAfterEndMark());
  return ui.MessageBox(question, LoadFailedCaption(), ui::Buttons::YesNo, ui::Icon::Warning) == ui::Answer::Yes;
}

bool LoadEnvironment(PatrolScript& script, ui::Services& services, const Environment& env, TableSettings* tableOut) {
  TableSettings table;
  table.tablePath = env.tablePath;
  if (!EnsureTable(table, services)) return false;
  // With writeSettings false, RecordTablePath is not called and the path counts as recorded.
  const bool tableRecorded = !env.writeSettings || RecordTablePath(table.tablePath, services.ui);

  LineLengthSetting length = ReadLineLength();
  // Told once: the length used is written back, as a missing one is.
  if (length.refused)
    services.ui.MessageBox(LineLengthRefusedMessage(*length.refused), ui::kProgramName, ui::Buttons::Ok,
                           ui::Icon::Warning);
  // A settings file that refused the table's path has been told about once already.
  if (!length.recorded && env.writeSettings && !WriteSettingInt(settings::kEdit, settings::kLen, length.length) &&
      tableRecorded)
    TellSettingsNotWritten(services.ui);
  script.lineLength = static_cast<int16_t>(length.length);

  std::string font = GetSettingString(settings::kEdit, settings::kFont, settings::kDefaultFont);
  if (font.empty()) font = settings::kDefaultFont;
  script.editFont = ParseEditFont(font);

  script.Folders() = table.Folders();
  // The move comes last, since the line above still reads table.
  if (tableOut) *tableOut = std::move(table);
  return true;
}

bool LoadScript(PatrolScript& script, ui::Services& services, const Environment& env) {
  LoadReport report;
  // A false here returns with whatever the load left in the model; LoadAtStartup clears it before
  // the next attempt.
  if (!LoadEnvironment(script, services, env) || !LoadReporting(script, report)) return false;
  if (ShowLoadReport(script, report, services.ui)) return true;
  // The script is not used: nothing of it stays in the model.
  script.DeleteAllEntries();
  script.ClearHeaderFooter();
  return false;
}

bool LoadAtStartup(PatrolScript& script, ui::Services& services, const Environment& env,
                   const PathSettingsCommand& pathSettings) {
  // A copy, because a failed attempt clears tablePath and env is const.
  Environment attempt = env;
  while (!LoadScript(script, services, attempt)) {
    std::string question = script.scriptDir + script.id + LoadFailedQuestion();
    if (services.ui.MessageBox(question, LoadFailedCaption(), ui::Buttons::YesNo, ui::Icon::Question) !=
        ui::Answer::Yes)
      return false;
    // Runs before the entries are cleared, so the command gets the script as the failed load left
    // it; without a command, Yes simply tries again.
    if (pathSettings) pathSettings(script);
    script.DeleteAllEntries();
    script.Reset();
    // From now on the table file is the one the settings name.
    attempt.tablePath.clear();
  }
  return true;
}

}  // namespace tesselin

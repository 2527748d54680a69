#include "app/window_registry.h"

#include <string>
#include <utility>

#include "app/about_dialog.h"
#include "app/environment.h"
#include "app/main_dialog.h"
#include "app/program_windows.h"
#include "app/terminal_ui.h"
#include "chooser/file_chooser_dialog.h"
#include "forum/name_edit_dialog.h"
#include "forum/patrol_mode_dialog.h"
#include "platform/codec.h"
#include "platform/dos_fs.h"
#include "settings/settings.h"
#include "table/path_settings_dialog.h"

namespace tesselin {
namespace {

using platform::Sjis;

// The first entry of the script for which want holds, or nullptr.
ForumEntry* FindEntry(PatrolScript& script, const std::function<bool(const ForumEntry&)>& want) {
  for (size_t i = 0; i < script.EntryCount(); ++i)
    if (want(*script.EntryAt(i))) return script.EntryAt(i);
  return nullptr;
}

// The path settings window owns the table it shows: the table the settings name, or the
// script's values when that file does not read.
struct OwnedTable {
  TableSettings table;
};
class DemoPathSettingsDialog : private OwnedTable, public PathSettingsDialog {
 public:
  DemoPathSettingsDialog(ui::Services& services, PatrolScript& script)
      : OwnedTable{Table(script)}, PathSettingsDialog(services, OwnedTable::table) {}

 private:
  static TableSettings Table(PatrolScript& script) {
    TableSettings table(&script);
    table.tablePath = GetSettingString(settings::kFile, settings::kTable, settings::kDefaultTable);
    if (table.ReadValidTable()) return table;
    table.id = script.id;
    table.scriptDir = script.scriptDir;
    table.scanDir = script.scanDir;
    table.mailDir = script.mailDir;
    table.forumDir = script.forumDir;
    table.patioHpDir = script.patioHpDir;
    table.mesLibDir = script.mesLibDir;
    return table;
  }
};

std::unique_ptr<ui::Dialog> MakeAbout(ui::Services& services, PatrolScript& script) {
  return std::make_unique<AboutDialog>(services, script, script.lineLength ? script.lineLength : 72);
}

std::unique_ptr<ui::Dialog> MakeMain(ui::Services& services, PatrolScript& script) {
  return std::make_unique<MainDialog>(services, script, ProgramWindows(), Environment{});
}

std::unique_ptr<ui::Dialog> MakeNameEdit(ui::Services& services, PatrolScript& script) {
  auto dialog = std::make_unique<NameEditDialog>(services);
  dialog->name = "FSTAR";
  dialog->description = Sjis("星空フォーラム");
  if (ForumEntry* entry = FindEntry(script, [](const ForumEntry& e) { return e.IsForum(); })) {
    dialog->name = entry->name;
    dialog->description = entry->label;
  }
  return dialog;
}

std::unique_ptr<ui::Dialog> MakeNameEditHp(ui::Services& services, PatrolScript& script) {
  auto dialog = std::make_unique<NameEditDialog>(services);
  dialog->isHp = 1;
  dialog->name = "KUMO7";
  dialog->password = "SECRET";
  dialog->description = Sjis("雲のホームページ");
  if (ForumEntry* entry = FindEntry(script, [](const ForumEntry& e) { return e.isHp != 0; })) {
    const std::string& name = entry->name;
    size_t colon = name.find_first_of(": \t");
    dialog->name = name.substr(0, colon);
    dialog->password = colon == std::string::npos ? "" : name.substr(colon + 1);
    dialog->description = entry->label;
  }
  return dialog;
}

std::unique_ptr<ui::Dialog> MakeFileChooser(ui::Services& services, PatrolScript& script) {
  auto dialog = std::make_unique<FileChooserDialog>(services);
  dialog->path = script.scriptDir.empty() ? std::string("C:\\") : script.scriptDir;
  dialog->pattern = "*.*";
  dialog->caption = (script.id.empty() ? std::string("DEMO") : script.id) + Sjis(".TBL を変更");
  return dialog;
}

std::unique_ptr<ui::Dialog> MakePathSettings(ui::Services& services, PatrolScript& script) {
  return std::make_unique<DemoPathSettingsDialog>(services, script);
}

std::unique_ptr<ui::Dialog> MakePatrolMode(ui::Services& services, PatrolScript&) {
  auto dialog = std::make_unique<PatrolModeDialog>(services);
  dialog->mode = 3;
  dialog->daysText = Sjis("月水金:3");
  return dialog;
}

}  // namespace

const std::vector<RegisteredWindow>& WindowRegistry() {
  static const std::vector<RegisteredWindow> windows = {
      {AboutDialog::kResource, "100-about", MakeAbout},
      {MainDialog::kResource, "102-main", MakeMain},
      {NameEditDialog::kResource, "131-name-edit", MakeNameEdit},
      {NameEditDialog::kResource, "131-name-edit-hp", MakeNameEditHp},
      {FileChooserDialog::kResource, "136-file-chooser", MakeFileChooser},
      {PathSettingsDialog::kResource, "144-path-settings", MakePathSettings},
      {PatrolModeDialog::kResource, "145-patrol-mode", MakePatrolMode},
  };
  return windows;
}

bool LoadDemoScript(const std::filesystem::path& demoFolder, const std::filesystem::path& settingsFile,
                    PatrolScript& script) {
  std::error_code ignored;
  std::filesystem::remove(settingsFile, ignored);
  SetSettingsPath(settingsFile);
  platform::DriveMap drives;
  drives.Set('C', demoFolder);
  platform::Dos().SetDriveMap(drives);
  platform::Dos().ChangeDirectory("C:\\");
  WriteSettingString(settings::kFile, settings::kTable, "C:\\V\\DEMO.TBL");

  TerminalUi quiet(stderr);
  ui::Services services{quiet, {}};
  Environment env;
  env.writeSettings = false;
  return LoadScript(script, services, env);
}

}  // namespace tesselin

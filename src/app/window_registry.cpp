#include "app/window_registry.h"

#include <string>
#include <utility>

#include "app/about_dialog.h"
#include "app/environment.h"
#include "app/main_dialog.h"
#include "app/program_windows.h"
#include "app/terminal_ui.h"
#include "areas/library_data_dialog.h"
#include "areas/library_download_dialog.h"
#include "chooser/file_chooser_dialog.h"
#include "forum/forum_edit_dialog.h"
#include "forum/name_edit_dialog.h"
#include "forum/patrol_mode_dialog.h"
#include "mail/destination_chooser_dialog.h"
#include "mail/destination_edit_dialog.h"
#include "mail/destination_list.h"
#include "mail/mail_edit_dialog.h"
#include "mail/mail_item.h"
#include "mail/personal_mail_dialog.h"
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

// The personal-mail entry of the demo (a sample one when the demo did not load).
ForumEntry& DemoMailEntry(PatrolScript& script) {
  if (ForumEntry* entry = FindEntry(script, [](const ForumEntry& e) { return e.isMail != 0; })) return *entry;
  static ForumEntry sample;
  sample.isMail = 1;
  sample.name = "MAIL";
  sample.label = Sjis("個人メール");
  return sample;
}

std::vector<std::string> DemoDestinations(PatrolScript& script) {
  std::vector<std::string> lines = ReadDestinationFile(DestinationFilePath(script, DemoMailEntry(script)));
  if (lines.empty()) lines.push_back(DestinationLine("KVA01234", Sjis("ミナト")));
  return lines;
}

std::unique_ptr<ui::Dialog> MakePersonalMail(ui::Services& services, PatrolScript& script) {
  return std::make_unique<PersonalMailDialog>(services, DemoMailEntry(script), script);
}

std::unique_ptr<ui::Dialog> MakeDestinationEdit(ui::Services& services, PatrolScript& script) {
  auto dialog = std::make_unique<DestinationEditDialog>(services);
  Destination first = SplitDestinationLine(DemoDestinations(script).front());
  dialog->number = first.number;
  dialog->note = first.note;
  return dialog;
}

// The demo's mail with an attached file.
std::unique_ptr<ui::Dialog> MakeMailEdit(ui::Services& services, PatrolScript& script) {
  auto dialog = std::make_unique<MailEditDialog>(services, DemoMailEntry(script), script, DemoDestinations(script));
  MailParser parser;
  if (MessageFile(MailFilePath(script)).ReadBlock(1, parser)) dialog->mail = parser.Mail();
  return dialog;
}

std::unique_ptr<ui::Dialog> MakeDestinationChooser(ui::Services& services, PatrolScript& script) {
  auto dialog = std::make_unique<DestinationChooserDialog>(services, DemoMailEntry(script), DemoDestinations(script));
  dialog->destination = "KVA";
  return dialog;
}

// The first forum of the demo (a sample one when the demo did not load).
ForumEntry& DemoForumEntry(PatrolScript& script) {
  if (ForumEntry* entry = FindEntry(script, [](const ForumEntry& e) { return e.IsForum(); })) return *entry;
  static ForumEntry sample;
  sample.name = "FSTAR";
  sample.label = Sjis("星の会議室フォーラム");
  return sample;
}

std::unique_ptr<ui::Dialog> MakeForumEdit(ui::Services& services, PatrolScript& script) {
  return std::make_unique<ForumEditDialog>(services, script, DemoForumEntry(script), ForumProgramWindows());
}

std::unique_ptr<ui::Dialog> MakeLibrarySearch(ui::Services& services, PatrolScript&) {
  auto dialog = std::make_unique<LibraryDataDialog>(services);
  dialog->caption = Sjis("ライブラリデータの検索");
  dialog->text = Sjis("星図");
  return dialog;
}

// The title list of the demo forum's first library.
std::unique_ptr<ui::Dialog> MakeLibraryDownload(ui::Services& services, PatrolScript& script) {
  ForumEntry& forum = DemoForumEntry(script);
  auto dialog = std::make_unique<LibraryDownloadDialog>(services, script, forum, 1);
  dialog->Load();
  dialog->title = Sjis("  1 星図データ                  24");
  dialog->requestText = forum.dowItems;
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
      {ForumEditDialog::kResource, "129-forum-edit", MakeForumEdit},
      {NameEditDialog::kResource, "131-name-edit", MakeNameEdit},
      {NameEditDialog::kResource, "131-name-edit-hp", MakeNameEditHp},
      {PersonalMailDialog::kResource, "132-personal-mail", MakePersonalMail},
      {DestinationEditDialog::kResource, "133-destination-edit", MakeDestinationEdit},
      {MailEditDialog::kResource, "134-mail-edit", MakeMailEdit},
      {DestinationChooserDialog::kResource, "135-destination-chooser", MakeDestinationChooser},
      {FileChooserDialog::kResource, "136-file-chooser", MakeFileChooser},
      {PathSettingsDialog::kResource, "144-path-settings", MakePathSettings},
      {PatrolModeDialog::kResource, "145-patrol-mode", MakePatrolMode},
      {LibraryDataDialog::kResource, "149-library-data", MakeLibrarySearch},
      {LibraryDownloadDialog::kResource, "151-library-download", MakeLibraryDownload},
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

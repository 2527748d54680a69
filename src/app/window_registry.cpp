/*
 * Makes sample windows filled from a demo script. LoadDemoScript comes first: it points the
 * settings file and drive C: at the demo and loads the script. WindowRegistry then gives the table
 * of windows, each with a factory that takes the services and that script. The factories look up a
 * suitable entry or read a block from the demo's files, and many of them fall back to made-up
 * values when it is missing. Windows receive references to the script and its entries, so the
 * script has to outlive them.
 */
#include "app/window_registry.h"

#include <string>
#include <utility>

#include "app/about_dialog.h"
#include "app/environment.h"
#include "app/header_footer_dialog.h"
#include "app/main_dialog.h"
#include "app/name_edit_dialog.h"
#include "app/program_windows.h"
#include "app/recovery_dialog.h"
#include "app/terminal_ui.h"
#include "app/top_menu_dialog.h"
#include "areas/bbs_dialog.h"
#include "areas/bbs_post_dialog.h"
#include "areas/hp_dialog.h"
#include "areas/patio_dialog.h"
#include "dialogs/file_chooser_dialog.h"
#include "dialogs/patrol_mode_dialog.h"
#include "forum/forum_edit_dialog.h"
#include "forum/library_data_dialog.h"
#include "forum/library_download_dialog.h"
#include "forum/meeting_rooms.h"
#include "forum/message_list_dialog.h"
#include "forum/post_list_dialog.h"
#include "forum/upload_edit_dialog.h"
#include "forum/upload_list_dialog.h"
#include "mail/destination_chooser_dialog.h"
#include "mail/destination_edit_dialog.h"
#include "mail/destination_list.h"
#include "mail/mail_edit_dialog.h"
#include "mail/mail_item.h"
#include "mail/personal_mail_dialog.h"
#include "messages/message_edit_dialog.h"
#include "messages/post_edit_dialog.h"
#include "platform/codec.h"
#include "platform/dos_fs.h"
#include "settings/settings.h"
#include "table/path_settings_dialog.h"

namespace tesselin {
namespace {

using platform::Sjis;

// The first entry of the script for which want holds, or nullptr.
ForumEntry* FindEntry(PatrolScript& script, const std::function<bool(const ForumEntry&)>& want) {
  // The pointer leads into the script, not to a copy: what a window changes through it changes the
  // script's own entry.
  for (size_t i = 0; i < script.EntryCount(); ++i)
    if (want(*script.EntryAt(i))) return script.EntryAt(i);
  return nullptr;
}

// The path settings window owns the table it shows: the table the settings name, or the
// script's values when that file does not read.
struct OwnedTable {
  // A base of its own and not a member of the dialog, because bases are constructed before
  // members.
  TableSettings table;
};
// Bases are constructed in the order of this list, so the table is filled before
// PathSettingsDialog receives a reference to it. With the two swapped, the dialog would be given a
// table that does not exist yet.
class DemoPathSettingsDialog : private OwnedTable, public PathSettingsDialog {
 public:
  DemoPathSettingsDialog(ui::Services& services, PatrolScript& script)
      : OwnedTable{Table(script)}, PathSettingsDialog(services, OwnedTable::table, script) {}

 private:
  // Static, since it runs while the first base is being initialised and no dialog object is there
  // to call it on.
  static TableSettings Table(PatrolScript& script) {
    TableSettings table;
    // This is the key that LoadDemoScript writes, so with the demo loaded the table is the demo's;
    // the default serves when the setting is absent.
    table.tablePath = GetSettingString(settings::kFile, settings::kTable, settings::kDefaultTable);
    if (table.ReadValidTable()) return table;
    // Just the folders come from the script here; tablePath keeps the name of the file that did
    // not read.
    table.Folders() = script.Folders();
    return table;
  }
};

std::unique_ptr<ui::Dialog> MakeAbout(ui::Services& services, PatrolScript& script) {
  // A line length of 0 counts as not set and becomes 72, as in MakeBbsPost; a script with 80
  // passes 80.
  return std::make_unique<AboutDialog>(services, script, script.lineLength ? script.lineLength : 72);
}

std::unique_ptr<ui::Dialog> MakeMain(ui::Services& services, PatrolScript& script) {
  // The window works on the script passed in, which is loaded already. The environment is a
  // default one, without the table path and the recovery setting that RunWindowed fills in.
  return std::make_unique<MainDialog>(services, script, ProgramWindows(), Environment{});
}

std::unique_ptr<ui::Dialog> MakeNameEdit(ui::Services& services, PatrolScript& script) {
  auto dialog = std::make_unique<NameEditDialog>(services);
  // The sample name and description are set first and replaced together when the script has a
  // forum, so the two fields belong to the same entry.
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
  // The second look of the same dialog class, for a home page, which has a password besides the
  // name and description.
  dialog->isHp = 1;
  dialog->name = "KUMO7";
  dialog->password = "SECRET";
  dialog->description = Sjis("雲のホームページ");
  if (ForumEntry* entry = FindEntry(script, [](const ForumEntry& e) { return e.isHp != 0; })) {
    // The entry keeps area and password in one name; the dialog has a field for each, so the name
    // is split before it is shown.
    AreaNameParts parts = SplitAreaName(entry->name);
    dialog->name = parts.area;
    dialog->password = parts.password;
    dialog->description = entry->label;
  }
  return dialog;
}

// The personal-mail entry of the demo (a sample one when the demo did not load).
ForumEntry& DemoMailEntry(PatrolScript& script) {
  if (ForumEntry* entry = FindEntry(script, [](const ForumEntry& e) { return e.isMail != 0; })) return *entry;
  // Static, so that the reference returned stays valid after the call. All calls share this one
  // object; its three fields are set again each time, while changes to other fields remain.
  static ForumEntry sample;
  sample.isMail = 1;
  sample.name = "MAIL";
  sample.label = Sjis("個人メール");
  return sample;
}

std::vector<std::string> DemoDestinations(PatrolScript& script) {
  std::vector<std::string> lines = ReadDestinationFile(DestinationFilePath(script, DemoMailEntry(script)));
  // The list returned has at least one line, which MakeDestinationEdit relies on when it takes
  // front() without a check.
  if (lines.empty()) lines.push_back(DestinationLine("KVA01234", Sjis("ミナト")));
  return lines;
}

std::unique_ptr<ui::Dialog> MakePersonalMail(ui::Services& services, PatrolScript& script) {
  return std::make_unique<PersonalMailDialog>(services, DemoMailEntry(script), script);
}

std::unique_ptr<ui::Dialog> MakeDestinationEdit(ui::Services& services, PatrolScript& script) {
  auto dialog = std::make_unique<DestinationEditDialog>(services);
  // The line is split into number and note, the reverse of what DestinationLine joins for the
  // sample: KVA01234 goes to one field, ミナト to the other.
  Destination first = SplitDestinationLine(DemoDestinations(script).front());
  dialog->number = first.number;
  dialog->note = first.note;
  return dialog;
}

// The demo's mail with an attached file.
std::unique_ptr<ui::Dialog> MakeMailEdit(ui::Services& services, PatrolScript& script) {
  auto dialog = std::make_unique<MailEditDialog>(services, DemoMailEntry(script), script, DemoDestinations(script));
  MailParser parser;
  // Block 1 is read, not block 0. When the file or the block cannot be read, the window is still
  // made, with its mail as the constructor left it.
  if (MessageFile(MailFilePath(script)).ReadBlock(1, parser)) dialog->mail = parser.Mail();
  return dialog;
}

std::unique_ptr<ui::Dialog> MakeDestinationChooser(ui::Services& services, PatrolScript& script) {
  auto dialog = std::make_unique<DestinationChooserDialog>(services, DemoMailEntry(script), DemoDestinations(script));
  // Just the beginning of a number: it matches the start of KVA01234, the sample that
  // DemoDestinations adds to an empty list.
  dialog->destination = "KVA";
  return dialog;
}

std::unique_ptr<ui::Dialog> MakeFileChooser(ui::Services& services, PatrolScript& script) {
  auto dialog = std::make_unique<FileChooserDialog>(services);
  // Without a script folder the chooser starts at the root of C:, which LoadDemoScript maps to the
  // demo folder.
  dialog->path = script.scriptDir.empty() ? std::string("C:\\") : script.scriptDir;
  dialog->pattern = "*.*";
  // The script's id comes before the fixed text: an id of DEMO, or none at all, gives "DEMO.TBL
  // を変更".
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

// The demo's entries the windows of prepared messages show; a made-up one when the demo
// lacks it, so that a window is always made.
ForumEntry& DemoEntry(PatrolScript& script, const std::function<bool(const ForumEntry&)>& want, const char* name,
                      const char* label) {
  // An entry found is the script's own. A made-up one is not added to the script, so the script's
  // entry count stays the same.
  if (ForumEntry* entry = FindEntry(script, want)) return *entry;
  // The vector holds pointers, so entries handed out earlier keep their address when it grows.
  // Each call that finds nothing adds another entry, and they live until the program ends; two
  // windows asking for the same missing forum therefore get separate ones.
  static std::vector<std::unique_ptr<ForumEntry>> madeUp;
  madeUp.push_back(std::make_unique<ForumEntry>());
  // Just the name and label are given; the other fields keep the defaults of ForumEntry. A caller
  // that needs more sets it on the result, as MakeBbs does.
  madeUp.back()->name = name;
  madeUp.back()->label = Sjis(label);
  return *madeUp.back();
}
ForumEntry& DemoForum(PatrolScript& script) {
  // Looked up by its exact name rather than as the first forum, so the forum, library, post and
  // upload windows show the same entry whatever the order of the script.
  return DemoEntry(
      script, [](const ForumEntry& e) { return e.IsForum() && e.name == "FSTAR"; }, "FSTAR", "星の会議室フォーラム");
}
ForumEntry& DemoBulletinForum(PatrolScript& script) {
  // The bulletin board window has a forum of its own, apart from the one DemoForum returns.
  return DemoEntry(
      script, [](const ForumEntry& e) { return e.IsForum() && e.name == "FMOON"; }, "FMOON", "月の図書館フォーラム");
}
ForumEntry& DemoHp(PatrolScript& script) {
  return DemoEntry(
      script, [](const ForumEntry& e) { return e.isHp != 0; }, "HSORA:KUMO7", "ＨＰ そらの庭");
}
ForumEntry& DemoPatio(PatrolScript& script) {
  return DemoEntry(
      script, [](const ForumEntry& e) { return e.isPatio != 0; }, "PNIJI:NIJI3", "ＰＡＴＩＯ 虹の広場");
}

std::unique_ptr<ui::Dialog> MakeForumEdit(ui::Services& services, PatrolScript& script) {
  return std::make_unique<ForumEditDialog>(services, script, DemoForum(script));
}

std::unique_ptr<ui::Dialog> MakeLibrarySearch(ui::Services& services, PatrolScript&) {
  auto dialog = std::make_unique<LibraryDataDialog>(services);
  dialog->caption = Sjis("ライブラリデータの検索");
  dialog->text = Sjis("星図");
  return dialog;
}

// The title list of the demo forum's first library.
std::unique_ptr<ui::Dialog> MakeLibraryDownload(ui::Services& services, PatrolScript& script) {
  ForumEntry& forum = DemoForum(script);
  auto dialog = std::make_unique<LibraryDownloadDialog>(services, script, forum, 1);
  // Called before the title and the request text are set, so nothing it does can replace those
  // two.
  dialog->Load();
  dialog->title = Sjis("  1 星図データ                  24");
  dialog->requestText = forum.dowItems;
  return dialog;
}

std::unique_ptr<ui::Dialog> MakeMessageEdit(ui::Services& services, PatrolScript& script) {
  ForumEntry& forum = DemoForum(script);
  auto dialog = std::make_unique<MessageEditDialog>(services, forum, script);
  MessageParser parser;
  // Block 0 of the forum's message file. If it cannot be read, the message stays as the
  // constructor left it and the window is made all the same.
  if (MessageFile(ForumMessagePath(script, forum, false)).ReadBlock(0, parser)) dialog->message = parser.Item();
  // Built as label, name in brackets, fixed text: the made-up forum gives "星の会議室フォーラム [FSTAR]
  // のシスオペ宛メール".
  dialog->caption = forum.label + " [" + forum.name + Sjis("] のシスオペ宛メール");
  return dialog;
}

std::unique_ptr<ui::Dialog> MakeSysopMail(ui::Services& services, PatrolScript& script) {
  // The last argument tells the two lists apart: false here for the mail to the sysop, true in
  // MakeBulletinBoard.
  return std::make_unique<MessageListDialog>(services, script, DemoForum(script), false);
}

std::unique_ptr<ui::Dialog> MakeBulletinBoard(ui::Services& services, PatrolScript& script) {
  return std::make_unique<MessageListDialog>(services, script, DemoBulletinForum(script), true);
}

// Shared by the post list and the post editor, so that both show the same meeting room.
constexpr int kDemoRoom = 3;

std::unique_ptr<ui::Dialog> MakePostList(ui::Services& services, PatrolScript& script) {
  return std::make_unique<PostListDialog>(services, DemoForum(script), script, kDemoRoom);
}

std::unique_ptr<ui::Dialog> MakePostEdit(ui::Services& services, PatrolScript& script) {
  ForumEntry& forum = DemoForum(script);
  auto dialog = std::make_unique<PostEditDialog>(services, forum, script);
  PostParser parser;
  if (MessageFile(PostFilePath(script, forum, kDemoRoom)).ReadBlock(1, parser)) dialog->post = parser.Item();
  // The room's text is taken from the forum's room list by number, not by position. If no line has
  // number 3, roomText keeps its initial value.
  for (const MeetingRoom& room : ReadMeetingRooms(MeetingRoomListPath(script, forum)))
    if (room.number == kDemoRoom) dialog->roomText = room.line;
  return dialog;
}

std::unique_ptr<ui::Dialog> MakeHp(ui::Services& services, PatrolScript& script) {
  return std::make_unique<HpDialog>(services, DemoHp(script), script);
}

std::unique_ptr<ui::Dialog> MakePatio(ui::Services& services, PatrolScript& script) {
  return std::make_unique<PatioDialog>(services, DemoPatio(script), script);
}

std::unique_ptr<ui::Dialog> MakeUploadList(ui::Services& services, PatrolScript& script) {
  return std::make_unique<UploadListDialog>(services, DemoForum(script), script);
}

std::unique_ptr<ui::Dialog> MakeUploadEdit(ui::Services& services, PatrolScript& script) {
  ForumEntry& forum = DemoForum(script);
  auto dialog = std::make_unique<UploadEditDialog>(services, forum, script);
  // A failed load is made good by replacing the whole item, so no half-read fields are left beside
  // the sample ones.
  if (!UploadList(script, forum).Load(0, dialog->item))
    dialog->item = {2, Sjis("星図データ"), Sjis("星図 天体"), "STARMAP.LZH", "STARMAP.DOC"};
  return dialog;
}

std::unique_ptr<ui::Dialog> MakeTopMenu(ui::Services& services, PatrolScript& script) {
  // The nine values are copied in as the dialog's caller has to do. Nothing here takes them back,
  // so leaving this window with OK does not bring them into the script.
  auto dialog = std::make_unique<TopMenuDialog>(services, script);
  dialog->modeLine = script.modeLine;
  dialog->ctrlOn = script.ctrlOn;
  dialog->readByNumber = script.readByNumber;
  dialog->pageOn = script.pageOn;
  dialog->menuOn = script.menuOn;
  dialog->news = script.news;
  dialog->newsItems = script.newsItems;
  dialog->bill = script.bill;
  dialog->clock = script.clock;
  return dialog;
}

std::unique_ptr<ui::Dialog> MakeHeaderFooter(ui::Services& services, PatrolScript& script) {
  return std::make_unique<HeaderFooterDialog>(services, script);
}

std::unique_ptr<ui::Dialog> MakeBbs(ui::Services& services, PatrolScript& script) {
  ForumEntry& bbs = DemoEntry(
      script, [](const ForumEntry& e) { return e.isBbs != 0; }, "BBS", "ＢＢＳ");
  // Gives a made-up entry its kind; an entry found in the script was chosen because this flag is
  // already set.
  bbs.isBbs = 1;
  return std::make_unique<BbsDialog>(services, bbs, script);
}

std::unique_ptr<ui::Dialog> MakeBbsPost(ui::Services& services, PatrolScript& script) {
  auto dialog = std::make_unique<BbsPostDialog>(services);
  dialog->lineLength = script.lineLength ? script.lineLength : 72;
  dialog->editFont = script.editFont;
  BbsPostParser post;
  // A block that reads but has no title line is not used; the sample post then takes its place as
  // a whole.
  if (BoardFile(script.patioHpDir, 1).ReadBlock(0, post) && post.titleSeen)
    dialog->SetPost({1, post.title, post.key, post.bodyLines});
  else
    dialog->SetPost({1, Sjis("自転車で行く星見"), Sjis("趣味"), {Sjis("郊外の丘まで自転車で出かけます。")}});
  return dialog;
}

// The offer of a recovery file in which the demo's first forum was renamed.
std::unique_ptr<ui::Dialog> MakeRecovery(ui::Services& services, PatrolScript& script) {
  // The fallback lies in the same folder as the table that LoadDemoScript names. The path goes
  // into both the message and the difference text, so the two agree.
  const std::string path = script.ScriptPath().empty() ? std::string("C:\\V\\DEMO.DAT") : script.ScriptPath();
  std::string text = path + Sjis(" の編集内容が、保存されないまま残っています\n") +
                     Sjis("復元ファイル: ~/.local/state/tesselin/DEMO.DAT-5c1e0a77d2b94f30.recovery\n") +
                     Sjis("書かれた日時: 1996/03/01 12:00:00\n") + Sjis("ディスクの内容と違うエントリ: 1 件\n\n") +
                     Sjis("復元すると、この内容で編集を続けます (保存終了で書き込まれます)");
  // The hunk header must match the lines below it: one context line before, one changed and one
  // after make 3 on the old side and 3 on the new, hence "-20,3 +20,3". Nothing is read from a
  // recovery file.
  std::string differences = "--- " + path + "\n+++ DEMO.DAT-5c1e0a77d2b94f30.recovery\n@@ -20,3 +20,3 @@\n" +
                            " FORUM:FSTAR\n-*/" + Sjis("星の会議室フォーラム") + "\n+*/" + Sjis("星と月の会議室") +
                            "\n \t@:ANN\n";
  auto dialog = std::make_unique<RecoveryDialog>(services, text, differences);
  // Opens the differences straight away, without waiting for the user to ask for them.
  dialog->ShowDifferences();
  return dialog;
}

}  // namespace

const std::vector<RegisteredWindow>& WindowRegistry() {
  // Built once, on the first call. The resource number does not identify a row, as the name editor
  // and the message list each appear twice; the name in the second column does. A new window needs
  // a factory above and a row here.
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
      {MessageEditDialog::kResource, "137-message-edit", MakeMessageEdit},
      {MessageListDialog::kResource, "138-message-list-sysop", MakeSysopMail},
      {MessageListDialog::kResource, "138-message-list-bulletin", MakeBulletinBoard},
      {PostListDialog::kResource, "139-post-list", MakePostList},
      {PostEditDialog::kResource, "140-post-edit", MakePostEdit},
      {UploadListDialog::kResource, "141-upload-list", MakeUploadList},
      {UploadEditDialog::kResource, "142-upload-edit", MakeUploadEdit},
      {TopMenuDialog::kResource, "143-top-menu", MakeTopMenu},
      {PathSettingsDialog::kResource, "144-path-settings", MakePathSettings},
      {PatrolModeDialog::kResource, "145-patrol-mode", MakePatrolMode},
      {HpDialog::kResource, "146-hp", MakeHp},
      {PatioDialog::kResource, "147-patio", MakePatio},
      {HeaderFooterDialog::kResource, "148-header-footer", MakeHeaderFooter},
      {LibraryDataDialog::kResource, "149-library-data", MakeLibrarySearch},
      {LibraryDownloadDialog::kResource, "151-library-download", MakeLibraryDownload},
      {BbsDialog::kResource, "152-bbs", MakeBbs},
      {BbsPostDialog::kResource, "153-bbs-post", MakeBbsPost},
      {RecoveryDialog::kResource, "160-recovery", MakeRecovery},
  };
  return windows;
}

// Works on state of the whole process: the settings path, the drive map and the current folder
// stay as set here after the return, also when loading fails. The script is loaded only if its
// environment was, and false means that one of the two failed.
bool LoadDemoScript(const std::filesystem::path& demoFolder, const std::filesystem::path& settingsFile,
                    PatrolScript& script) {
  std::error_code ignored;
  // Settings left by an earlier run would otherwise carry over. The error is ignored, as there may
  // be no such file yet.
  std::filesystem::remove(settingsFile, ignored);
  SetSettingsPath(settingsFile);
  platform::DriveMap drives;
  drives.Set('C', demoFolder);
  // The map has to be in place before the change of folder and before loading, since paths such as
  // C:\V\DEMO.TBL lead into demoFolder through it.
  platform::Dos().SetDriveMap(drives);
  platform::Dos().ChangeDirectory("C:\\");
  // Written after SetSettingsPath, so that it goes to the demo's settings file and not to the one
  // in use before.
  WriteSettingString(settings::kFile, settings::kTable, "C:\\V\\DEMO.TBL");

  // Messages during the load go to standard error and are answered at once, so loading does not
  // stop at a question.
  TerminalUi quiet(stderr);
  ui::Services services{quiet, {}};
  Environment env;
  env.writeSettings = false;
  // The pictures show the demo as it is: no load report.
  return LoadEnvironment(script, services, env) && script.Load();
}

}  // namespace tesselin

#include "app/main_dialog.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "app/entry_list.h"
#include "app/recovery_file.h"
#include "app/recovery_offer.h"
#include "platform/codec.h"
#include "platform/dos_fs.h"
#include "platform/file_error.h"
#include "script/forum_entry.h"
#include "script/list_line.h"
#include "settings/settings.h"
#include "table/path_settings_dialog.h"
#include "table/table_choice.h"
#include "ui/data_exchange.h"

namespace tesselin {
namespace {

using platform::Sjis;

using ui::Kind;
using M = MainDialog;

constexpr int kButtonX = 214, kButtonW = 68, kButtonH = 14;
ui::ControlLayout Side(int id, const char* text, int y, Kind kind = Kind::Button) {
  return {kind, id, Sjis(text), {kButtonX, y, kButtonW, kButtonH}};
}

ui::Layout MakeLayout() {
  return {M::kResource,
          "Tesselin for Velkarin",
          290,
          188,
          {
              {Kind::Label, ui::kNoId, Sjis("ﾘｽﾄ(&L)"), {7, 5, 60, 8}},
              {Kind::ListBox, M::kList, "", {7, 15, 200, 171}},
              Side(M::kEditContent, "内容編集(&E)", 26, Kind::DefaultButton),
              Side(M::kRename, "名称変更(&R)", 42),
              Side(M::kNew, "新規追加(&N)", 58),
              Side(M::kDelete, "選択削除(&D)", 74),
              Side(M::kPaths, "パス設定(&P)", 110),
              Side(M::kChangeId, "ＩＤ変更(&I)", 126),
              Side(M::kTopMenu, "ﾄｯﾌﾟﾒﾆｭｰ(&T)", 142),
              Side(ui::kIdCancel, "操作中止(&C)", 156),
              Side(ui::kIdOk, "保存終了(&X)", 172),
              {Kind::Button, M::kUp, Sjis("↑(&A)"), {kButtonX, 92, 33, kButtonH}},
              {Kind::Button, M::kDown, Sjis("↓(&Z)"), {kButtonX + 35, 92, 33, kButtonH}},
              {Kind::Icon, M::kIcon, "", {266, 3, 20, 20}},
          },
          /*minimizeBox=*/true};
}

bool IsKind(const NameAnswer& answer) { return answer.isHp || answer.isPatio || answer.isBbs; }

// The entry's name as the answer gives it; the BBS kind keeps the name it has.
void SetNameFrom(ForumEntry& entry, const NameAnswer& answer) {
  if (answer.isBbs) return;
  if (answer.isHp || answer.isPatio)
    entry.name = answer.name + ":" + answer.password;
  else
    entry.name = answer.name;
}

void SetKindFrom(ForumEntry& entry, const NameAnswer& answer) {
  entry.isHp = answer.isHp;
  entry.isPatio = answer.isPatio;
  entry.isBbs = answer.isBbs;
}

}  // namespace

const ui::Layout& MainLayout() {
  static const ui::Layout layout = MakeLayout();
  return layout;
}

const std::string& SaveFailedMessage() {
  static const std::string text = Sjis(".DAT に書き込めません");
  return text;
}

const std::string& SaveFailedCaption() {
  static const std::string text = Sjis("データの保存");
  return text;
}

MainDialog::MainDialog(ui::Services& services, PatrolScript& script, MainWindows windows, Environment env)
    : Dialog(services, MainLayout()), script_(script), windows_(std::move(windows)), env_(std::move(env)) {
  env_.tablePath.clear();  // reloads take the table file the settings name
  OnClicked(kEditContent, [this] { EditContent(); });
  On(kList, ui::Notification::DoubleClicked, [this] { EditContent(); });
  OnClicked(kNew, [this] { NewEntry(); });
  OnClicked(kRename, [this] { RenameEntry(); });
  OnClicked(kDelete, [this] { DeleteEntry(); });
  OnClicked(kUp, [this] { MoveUp(); });
  OnClicked(kDown, [this] { MoveDown(); });
  OnClicked(kTopMenu, [this] { TopMenu(); });
  OnClicked(kPaths, [this] { PathSettings(); });
  OnClicked(kChangeId, [this] { ChangeId(); });

  AddSystemMenuItem(0, "");
  AddSystemMenuItem(kAbout, Sjis("Tesselin for Velkarin について..."));
  AddSystemMenuItem(kHelpContents, Sjis("ヘルプ目次..."));
  AddSystemMenuItem(kHelpSearch, Sjis("キーで検索..."));
  AddSystemMenuItem(0, "");
  AddSystemMenuItem(kHelpOnHelp, Sjis("ヘルプの使い方..."));
  On(kAbout, ui::Notification::SystemCommand, [this] { ShowAbout(); });
  On(kHelpContents, ui::Notification::SystemCommand, [this] { ShowHelp(ui::HelpCommand::Contents); });
  On(kHelpSearch, ui::Notification::SystemCommand, [this] { ShowHelp(ui::HelpCommand::Search); });
  On(kHelpOnHelp, ui::Notification::SystemCommand, [this] { ShowHelp(ui::HelpCommand::HelpOnHelp); });
}

MainDialog::~MainDialog() = default;

void MainDialog::OnInitDialog() {
  if (GetSettingInt(settings::kWindow, settings::kSet, 0) == 0)
    CentreOnScreen();
  else
    MoveTo({GetSignedSettingInt(settings::kWindow, settings::kLeft, 0),
            GetSignedSettingInt(settings::kWindow, settings::kTop, 0)});
  SetTitle();
  FillList(EntryList(), script_);
}

void MainDialog::OnShown() { KeepRecovery(); }

void MainDialog::SetTitle() { SetCaption("Tesselin for " + script_.id); }

std::optional<size_t> MainDialog::Selection() const {
  int current = EntryList().Current();
  if (current < 0 || !script_.EntryAt(static_cast<size_t>(current))) return std::nullopt;
  return static_cast<size_t>(current);
}

void MainDialog::EditContent() {
  std::optional<size_t> i = Selection();
  if (!i) return;
  ForumEntry& entry = *script_.EntryAt(*i);
  const MainWindows::EntryEditor* editor = &windows_.editForum;
  if (entry.isMail)
    editor = &windows_.editMail;
  else if (entry.isHp)
    editor = &windows_.editHp;
  else if (entry.isPatio)
    editor = &windows_.editPatio;
  else if (entry.isBbs)
    editor = &windows_.editBbs;
  if (!*editor) return;  // the window of this kind is not there yet

  ui::Result result = (*editor)(GetServices(), entry, script_);
  // Also after Cancel: the lists an editor shows are written at once, and may have changed
  // what the entry holds.
  if (recovery_) recovery_->EntryChanged(*i);
  if (entry.isMail) {
    entry.annOn = 1;  // its window was opened
  } else {
    if (result != ui::Result::Ok) return;
    entry.changed = 1;
  }
  RefreshListLine(EntryList(), static_cast<int>(*i), entry);
}

void MainDialog::WarnIfNameTaken(const std::string& name) {
  if (script_.FindEntry(name)) Message(Sjis("同じ名前があります"), name, ui::Buttons::Ok, ui::Icon::Warning);
}

void MainDialog::NewEntry() {
  NameAnswer answer;
  if (!windows_.editName || !windows_.editName(GetServices(), answer)) return;
  WarnIfNameTaken(answer.name);

  auto entry = std::make_unique<ForumEntry>();
  SetNameFrom(*entry, answer);
  if (!IsKind(answer) && answer.name.starts_with("MAIL")) entry->isMail = 1;
  entry->label = answer.description;
  SetKindFrom(*entry, answer);
  size_t at = script_.AppendEntry(std::move(entry));
  ui::ListBox& list = EntryList();
  list.SetCurrent(ListLine(list, list.Count(), *script_.EntryAt(at)));
  script_.modified = 1;
  if (recovery_) recovery_->EntryInserted(at);
}

void MainDialog::RenameEntry() {
  std::optional<size_t> i = Selection();
  if (!i) return;
  ForumEntry& entry = *script_.EntryAt(*i);
  NameAnswer answer;
  answer.isHp = entry.isHp;
  answer.isPatio = entry.isPatio;
  answer.isBbs = entry.isBbs;
  if (entry.isHp || entry.isPatio) {
    AreaNameParts parts = SplitAreaName(entry.name);
    answer.name = parts.area;
    answer.password = parts.password;
  } else if (!entry.isBbs) {
    answer.name = entry.name;
  }
  answer.description = entry.label;
  if (!windows_.editName || !windows_.editName(GetServices(), answer)) return;

  // The entry itself does not count as another one of that name.
  std::string kept = std::exchange(entry.name, "...");
  bool taken = script_.FindEntry(answer.name) != nullptr;
  entry.name = kept;
  if (taken) Message(Sjis("同じ名前があります"), answer.name, ui::Buttons::Ok, ui::Icon::Warning);

  SetNameFrom(entry, answer);
  entry.label = answer.description;
  SetKindFrom(entry, answer);
  // An entry is written in one kind's pass only: the mail entry given another kind is that kind.
  if (IsKind(answer)) entry.isMail = 0;
  RefreshListLine(EntryList(), static_cast<int>(*i), entry);
  script_.modified = 1;
  if (recovery_) recovery_->EntryChanged(*i);
}

void MainDialog::DeleteEntry() {
  std::optional<size_t> i = Selection();
  if (!i) return;
  const std::string caption = Sjis("フォーラムの削除");
  std::string question = script_.EntryAt(*i)->label + Sjis("を\n削除してよろしいですか？");
  if (Message(question, caption, ui::Buttons::YesNo, ui::Icon::Question) != ui::Answer::Yes) return;
  if (!script_.DeleteEntryAt(*i)) {
    Message(Sjis("削除は失敗しました"), caption, ui::Buttons::Ok, ui::Icon::Error);
    return;
  }
  if (recovery_) recovery_->EntryDeleted(*i);
  ui::ListBox& list = EntryList();
  int index = static_cast<int>(*i);
  list.Remove(index);
  list.SetCurrent(index > 0 ? index - 1 : 0);
}

// The entries at first and first + 1 changed places: their two lines change texts.
void MainDialog::SwapListLines(size_t first) {
  ui::ListBox& list = EntryList();
  for (size_t i : {first, first + 1}) list.SetText(static_cast<int>(i), ListLineText(*script_.EntryAt(i)));
}

void MainDialog::MoveUp() {
  std::optional<size_t> i = Selection();
  if (!i || *i == 0 || !script_.MoveEntryUp(*i)) return;
  SwapListLines(*i - 1);
  EntryList().SetCurrent(static_cast<int>(*i - 1));
  script_.modified = 1;
  if (recovery_) recovery_->EntryMoved(*i, *i - 1);
}

void MainDialog::MoveDown() {
  std::optional<size_t> i = Selection();
  if (!i || *i + 1 >= script_.EntryCount() || !script_.MoveEntryDown(*i)) return;
  SwapListLines(*i);
  EntryList().SetCurrent(static_cast<int>(*i + 1));
  script_.modified = 1;
  if (recovery_) recovery_->EntryMoved(*i, *i + 1);
}

void MainDialog::TopMenu() {
  if (!windows_.topMenu) return;
  PatrolScript& s = script_;
  TopMenuValues values{s.modeLine, s.bill, s.ctrlOn, s.menuOn, s.news, s.newsItems, s.pageOn, s.readByNumber, s.clock};
  if (!windows_.topMenu(GetServices(), values, s)) {
    // The header and footer window it opens changes the script itself, whatever the top menu's end.
    if (recovery_) recovery_->GlobalsChanged();
    return;
  }
  s.modified = 1;
  s.modeLine = values.modeLine;
  s.bill = values.bill;
  s.ctrlOn = values.ctrlOn;
  s.menuOn = values.menuOn;
  s.news = values.news;
  s.newsItems = values.newsItems;
  s.pageOn = values.pageOn;
  s.readByNumber = values.readByNumber;
  s.clock = values.clock;
  if (recovery_) recovery_->GlobalsChanged();
}

bool MainDialog::SaveBeforeReload() {
  if (!script_.IsModified()) return true;
  std::string question = Sjis("内容は変更されています\n変更を保存しますか？");
  if (Message(question, script_.id, ui::Buttons::YesNo, ui::Icon::Question) != ui::Answer::Yes) return true;
  return SaveScript();
}

bool MainDialog::SaveScript() {
  // Another program changed the script meanwhile: written over only when the user says so.
  if (!script_.UnchangedOnDisk() && !OverwriteChangedFile(script_.ScriptPath(), SaveFailedCaption(), GetUi()))
    return false;
  if (script_.Save()) {
    EndRecovery();
    return true;
  }
  Message(script_.scriptDir + script_.id + SaveFailedMessage(), SaveFailedCaption(), ui::Buttons::Ok, ui::Icon::Error);
  return false;
}

// The table file the settings name: a switch given up before its reload puts it back, so
// that the settings go on naming the table of the script in the window.
std::string MainDialog::RecordedTable() {
  return GetSettingString(settings::kFile, settings::kTable, settings::kDefaultTable);
}

void MainDialog::RecordTable(const std::string& tablePath) { RecordTablePath(tablePath, GetUi()); }

bool MainDialog::Reload(const TableSettings& table, std::string& tried) {
  PatrolScript fresh;
  const bool loaded = LoadScript(fresh, GetServices(), env_);
  tried = fresh.id.empty() ? table.scriptDir + table.id : fresh.scriptDir + fresh.id;
  if (!loaded) return false;
  EndRecovery();  // the edits of the script in the window were saved or given up
  script_ = std::move(fresh);
  return true;
}

void MainDialog::ShowReloaded() {
  FillList(EntryList(), script_);
  SetTitle();
}

bool MainDialog::SwitchScript(const TableSettings& table, const std::string& recordedTable, const std::string& again,
                              bool& reloadFailed) {
  if (!reloadFailed && !SaveBeforeReload()) {
    RecordTable(recordedTable);
    return true;
  }
  std::string tried;
  if (Reload(table, tried)) {
    OfferAndKeepRecovery();
    ShowReloaded();
    return true;
  }
  reloadFailed = true;
  Message(tried + Sjis(".DAT が読めません\n") + again, LoadFailedCaption(), ui::Buttons::Ok, ui::Icon::Error);
  return false;
}

void MainDialog::PathSettings() {
  const std::string recordedTable = RecordedTable();
  TableSettings table;
  EnsureTable(table, GetServices());
  // After a failed reload the window goes on with its script: the settings name its table
  // again when the user gives up.
  bool reloadFailed = false;
  for (;;) {
    PathSettingsDialog dialog(GetServices(), table, script_);
    if (dialog.DoModal() != ui::Result::Ok) {
      if (reloadFailed) RecordTable(recordedTable);
      return;
    }
    if (table.id == script_.id) {
      script_.Folders() = table.Folders();
      return FoldersChanged();
    }
    if (SwitchScript(table, recordedTable, Sjis("パスの指定をやり直してください"), reloadFailed)) return;
  }
}

void MainDialog::ChangeId() {
  const std::string recordedTable = RecordedTable();
  TableSettings table;
  EnsureTable(table, GetServices());
  // After a failed reload the window goes on with its script: the settings name its table
  // again when the user gives up.
  bool reloadFailed = false;
  auto giveUp = [&] {
    if (reloadFailed) RecordTable(recordedTable);
  };
  for (;;) {
    ui::FileChooserRequest request{table.id + Sjis(".TBL を変更"), platform::SplitDosPath(table.tablePath).first,
                                   "*.TBL", false};
    std::optional<std::string> chosen = GetServices().Choose(request);
    if (!chosen) return giveUp();
    table.tablePath = *chosen;
    if (!EnsureTable(table, GetServices())) return giveUp();
    if (table.id == script_.id) return giveUp();

    // Without the new table recorded the reload would bring the old script back.
    if (!table.UnchangedOnDisk() && !OverwriteChangedFile(table.tablePath, table_texts::Caption(), GetUi())) return;
    if (!table.WriteTable()) {
      // Told with the table's path; the user may choose again or cancel.
      Message(table_texts::WriteFailedMessage(table), table_texts::Caption(), ui::Buttons::Ok, ui::Icon::Error);
      continue;
    }
    TakeNewPageOff(table, script_);
    if (!RecordTablePath(table.tablePath, GetUi())) continue;
    if (SwitchScript(table, recordedTable, Sjis("IDの指定をやり直してください"), reloadFailed)) return;
  }
}

void MainDialog::SavePosition() {
  if (Minimized()) return;
  // The user is leaving: a failure is told on standard error, not in a box that holds them.
  if (!WriteSettingInt(settings::kWindow, settings::kLeft, Position().x) ||
      !WriteSettingInt(settings::kWindow, settings::kTop, Position().y) ||
      !WriteSettingInt(settings::kWindow, settings::kSet, 1))
    ReportSettingsNotWritten(stderr);
}

// The window stays, with its selection, while a failed save is told: the user may free the
// disk or set other paths and save again.
void MainDialog::OnOK() {
  if (SaveScript()) Leave(ui::Result::Ok);
}

void MainDialog::OnCancel() {
  if (!script_.IsModified()) return Leave(ui::Result::Cancel);
  std::string question = Sjis("内容は変更されています\n変更を保存しなくてもいいですか？");
  switch (Message(question, Sjis("終了確認"), ui::Buttons::YesNoCancel, ui::Icon::Question)) {
    case ui::Answer::Yes:
      return Leave(ui::Result::Cancel);
    case ui::Answer::No:
      return OnOK();
    default:
      return;  // the window stays open
  }
}

void MainDialog::Leave(ui::Result result) {
  SavePosition();
  EndRecovery();  // saved, or given up
  EndDialog(result);
}

void MainDialog::KeepRecovery() {
  if (!env_.keepRecovery || recovery_) return;
  auto host = platform::Dos().Resolve(script_.ScriptPath());
  if (!host) return;
  recovery_ = std::make_unique<RecoveryWriter>(script_, RecoveryFileFor(*host), *host, env_.recoveryInterval);
}

void MainDialog::EndRecovery() {
  if (!recovery_) return;
  if (!recovery_->Discard())
    std::fprintf(stderr, "tesselin: the recovery file %s could not be removed (%s)\n", recovery_->File().c_str(),
                 platform::Describe(platform::LastFileError()).c_str());
  recovery_.reset();
}

void MainDialog::OfferAndKeepRecovery() {
  if (!env_.keepRecovery) return;
  OfferRecovery(script_, GetServices());
  KeepRecovery();
}

// Paths of the same ID: the script may now be another file, with a recovery file of its
// own. The edits move there, whole, before the old file goes.
void MainDialog::FoldersChanged() {
  if (!recovery_) return;
  auto host = platform::Dos().Resolve(script_.ScriptPath());
  if (host && RecoveryFileFor(*host) == recovery_->File()) return recovery_->GlobalsChanged();
  std::unique_ptr<RecoveryWriter> old = std::move(recovery_);
  KeepRecovery();
  if (recovery_ && script_.IsModified()) {
    recovery_->ModelReplaced();
    recovery_->WaitWritten();
  }
  old->Discard();
}

void MainDialog::ShowAbout() {
  if (!windows_.about) return;
  int length = windows_.about(GetServices(), script_.lineLength, script_);
  script_.lineLength = static_cast<int16_t>(length);
  if (!WriteSettingInt(settings::kEdit, settings::kLen, length)) TellSettingsNotWritten(GetUi());
}

void MainDialog::ShowHelp(ui::HelpCommand command) {
  if (!GetUi().ShowHelp(command, 0))
    Message(ui::HelpFailedMessage(), ui::kProgramName, ui::Buttons::Ok, ui::Icon::Warning);
}

}  // namespace tesselin

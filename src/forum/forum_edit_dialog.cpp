/*
 * Edits one forum entry's patrol requests beside a list of its rooms and libraries. OnInitDialog
 * copies the entry's values into v_, and the fields and the state text work on that copy until
 * OnOK writes it back, so a cancel drops it. The windows for messages, posts and uploads get the
 * entry itself instead. items_ runs parallel to the rows of the list, which lets a field's numbers
 * appear as selected rows and a double-clicked row open its room or library. A handler that ends
 * in ShowValues first has to call UpdateData(true), or typed text would be lost.
 */
#include "forum/forum_edit_dialog.h"

#include <algorithm>
#include <climits>

#include "dialogs/patrol_mode_dialog.h"
#include "forum/library_download_dialog.h"
#include "forum/message_list_dialog.h"
#include "forum/post_list_dialog.h"
#include "forum/upload_list_dialog.h"
#include "platform/codec.h"
#include "script/block_writer.h"

namespace tesselin {
namespace {

using platform::Sjis;
using ui::Kind;
using D = ForumEditDialog;

// The meeting-room fields first, in the order their highlights are added at opening.
constexpr int kRoomFields[] = {D::kUnreadAdjust, D::kUnreadTitles, D::kUnreadDownload, D::kPostDownload,
                               D::kPostCancel};
constexpr int kLibraryFields[] = {D::kDownloads, D::kTitleScan};

void AddField(ui::Layout& layout, int id, const char* label, int y) {
  layout.controls.push_back({Kind::Label, ui::kNoId, Sjis(label), {200, y + 2, 48, 8}});
  layout.controls.push_back({Kind::EditBox, id, "", {250, y, 108, 12}});
}

ui::Layout MakeLayout() {
  ui::Layout layout{D::kResource, "Forum", 372, 252, {}};
  auto& c = layout.controls;
  c.push_back({Kind::Label, ui::kNoId, Sjis("ﾘｽﾄ(&L)"), {7, 4, 50, 8}});
  c.push_back({Kind::ListBox, D::kList, "", {7, 14, 178, 192}, ui::kExtendedSel});

  c.push_back({Kind::Group, ui::kNoId, Sjis("会議室(&M)"), {192, 4, 173, 94}});
  c.push_back({Kind::CheckBox, D::kRoomListRequest, Sjis("一覧"), {200, 15, 40, 10}});
  AddField(layout, D::kUnreadAdjust, "未読の調整", 28);
  AddField(layout, D::kUnreadTitles, "未読のﾀｲﾄﾙ", 41);
  AddField(layout, D::kUnreadDownload, "未読のﾀﾞｳﾝ", 54);
  AddField(layout, D::kPostDownload, "発言のﾀﾞｳﾝ", 67);
  AddField(layout, D::kPostCancel, "発言の取消", 80);

  c.push_back({Kind::Group, ui::kNoId, Sjis("ライブラリ(&D)"), {192, 100, 173, 56}});
  c.push_back({Kind::CheckBox, D::kLibraryListRequest, Sjis("一覧"), {200, 111, 40, 10}});
  AddField(layout, D::kTitleScan, "ﾀｲﾄﾙ表示", 124);
  AddField(layout, D::kDownloads, "ﾀﾞｳﾝﾛｰﾄﾞ", 137);

  c.push_back({Kind::Group, ui::kNoId, Sjis("お知らせ(&A)"), {192, 158, 173, 26}});
  c.push_back({Kind::CheckBox, D::kAnnouncementList, Sjis("一覧"), {200, 169, 36, 10}});
  c.push_back({Kind::EditBox, D::kAnnouncements, "", {240, 168, 118, 12}});
  c.push_back({Kind::Group, ui::kNoId, Sjis("掲示板(&B)"), {192, 186, 173, 26}});
  c.push_back({Kind::CheckBox, D::kBoardList, Sjis("一覧"), {200, 197, 36, 10}});
  c.push_back({Kind::EditBox, D::kBoardItems, "", {240, 196, 118, 12}});

  c.push_back({Kind::Button, D::kPatrolState, Sjis("巡回の状態(&T)"), {7, 214, 66, 14}});
  c.push_back({Kind::Label, D::kStateText, Sjis("休止中"), {78, 217, 110, 8}});
  c.push_back({Kind::DefaultButton, D::kSave, Sjis("保存終了(&X)"), {253, 214, 54, 14}});
  c.push_back({Kind::Button, D::kStop, Sjis("中止(&C)"), {311, 214, 54, 14}});
  c.push_back({Kind::Button, D::kSysopMail, Sjis("ｼｽｵﾍﾟ宛(&P)"), {7, 232, 58, 14}});
  c.push_back({Kind::Button, D::kBulletinBoard, Sjis("掲示板(&O)"), {69, 232, 58, 14}});
  c.push_back({Kind::Button, D::kPosts, Sjis("発言(&S)"), {131, 232, 58, 14}});
  c.push_back({Kind::Button, D::kUploads, Sjis("アップ(&U)"), {193, 232, 58, 14}});
  return layout;
}

// Numbers above INT_MAX become INT_MAX instead of being mangled by the narrowing cast: 3000000000
// gives 2147483647 where int has 32 bits.
int AsRoom(long long number) { return static_cast<int>(std::min<long long>(number, INT_MAX)); }

}  // namespace

const ui::Layout& ForumEditDialog::Layout() {
  static const ui::Layout layout = MakeLayout();
  return layout;
}

ForumEditDialog::ForumEditDialog(ui::Services& services, PatrolScript& script, ForumEntry& entry)
    : Dialog(services, Layout()), script_(script), entry_(entry) {
  // id is captured by value because the handlers outlive the loop.
  for (int id : kRoomFields)
    On(id, ui::Notification::FocusGained, [this, id] { FieldFocused(ListSection::Rooms, id); });
  for (int id : kLibraryFields)
    On(id, ui::Notification::FocusGained, [this, id] { FieldFocused(ListSection::Libraries, id); });
  OnClicked(kPatrolState, [this] { PatrolState(); });
  OnClicked(kSysopMail, [this] { OpenMessages(false); });
  OnClicked(kBulletinBoard, [this] { OpenMessages(true); });
  OnClicked(kPosts, [this] { OpenPosts(1); });
  OnClicked(kUploads, [this] { OpenUploads(); });
  On(kList, ui::Notification::DoubleClicked, [this] { ListDoubleClicked(); });
}

void ForumEditDialog::OnInitDialog() {
  Dialog::OnInitDialog();
  // The lines must be loaded before FillList, which numbers them, and before the highlights, which
  // look those numbers up.
  LoadListFiles(entry_, &lines_, script_.mesLibDir, &continued_);
  v_.annOn = entry_.annOn;
  v_.bulOn = entry_.bulOn;
  v_.rcItems = entry_.rcItems;
  v_.rtnItems = entry_.rtnItems;
  v_.mdnItems = entry_.mdnItems;
  v_.mdItems = entry_.mdItems;
  v_.rdItems = entry_.rdItems;
  v_.scaItems = entry_.scaItems;
  v_.dowItems = entry_.dowItems;
  v_.annItems = entry_.annItems;
  v_.bulItems = entry_.bulItems;
  v_.patrolMode = entry_.patrolMode;
  v_.weekDays = entry_.weekDays;
  // The state text follows from mode and weekdays, so it is worked out once both are copied;
  // ShowValues only displays it.
  RecomputeState();
  SetCaption(entry_.label + " [" + entry_.name + "]");
  FillList();
  // The fields add to one shared selection at opening, so a row named by any of them starts out
  // selected.
  std::vector<bool> wanted(items_.size(), false);
  for (int id : kRoomFields) Highlight(ListSection::Rooms, *FieldText(id), wanted);
  for (int id : kLibraryFields) Highlight(ListSection::Libraries, *FieldText(id), wanted);
  ApplySelection(wanted);
  ShowValues();
}

void ForumEditDialog::Exchange(ui::DataExchange& dx) {
  dx.Check(kRoomListRequest, v_.roomListRequest);
  // Each item becomes a command line that must be read back in one piece.
  auto items = [&dx](int id, std::string& value, std::string_view keyword, std::string_view suffix) {
    dx.Text(id, value);
    // The limit carries no id: it applies to the field exchanged just before.
    dx.MaxItemBytes(LongestItem(keyword, suffix));
  };
  // Keyword and suffix are the text around an item in its command line, so a longer suffix such as
  // ":BPL\n" has to be given here to be counted.
  items(kUnreadAdjust, v_.rcItems, "RC:", "\n");
  items(kUnreadTitles, v_.rtnItems, "RTN:", "\n");
  items(kUnreadDownload, v_.mdnItems, "MDN:", ":BPL\n");
  items(kPostDownload, v_.mdItems, "MD:", ":BPL\n");
  items(kPostCancel, v_.rdItems, "RD:", "\n");
  dx.Check(kLibraryListRequest, v_.libraryListRequest);
  items(kTitleScan, v_.scaItems, "SCA:", "\n");
  items(kDownloads, v_.dowItems, "DOW:", "\n");
  dx.Check(kAnnouncementList, v_.annOn);
  items(kAnnouncements, v_.annItems, "ANN:", "\n");
  dx.Check(kBoardList, v_.bulOn);
  items(kBoardItems, v_.bulItems, "BUL:", "\n");
}

// The pointer leads into v_, so it shows the window's copy and not the entry. Each id in
// kRoomFields and kLibraryFields needs a case here, because OnInitDialog dereferences the result.
const std::string* ForumEditDialog::FieldText(int id) const {
  switch (id) {
    case kUnreadAdjust:
      return &v_.rcItems;
    case kUnreadTitles:
      return &v_.rtnItems;
    case kUnreadDownload:
      return &v_.mdnItems;
    case kPostDownload:
      return &v_.mdItems;
    case kPostCancel:
      return &v_.rdItems;
    case kTitleScan:
      return &v_.scaItems;
    case kDownloads:
      return &v_.dowItems;
    default:
      return nullptr;
  }
}

void ForumEditDialog::FillList() {
  // Rows and items_ come from the same lines_, so a row number indexes items_ directly; refilling
  // one without the other would make a row open the wrong room.
  items_ = NumberListLines(lines_, continued_);
  ui::ListBox& list = List(kList);
  list.Clear();
  for (const std::string& line : lines_) list.Add(line);
}

void ForumEditDialog::Highlight(ListSection section, const std::string& items, std::vector<bool>& wanted) const {
  std::vector<long long> numbers = NamedNumbers(items);
  if (numbers.empty()) return;
  // Sorted for the binary search below. Rows are only added to wanted, never taken out, so several
  // calls can build one selection.
  std::sort(numbers.begin(), numbers.end());
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].kind == section && std::binary_search(numbers.begin(), numbers.end(), items_[i].number))
      wanted[i] = true;
  }
}

void ForumEditDialog::FieldFocused(ListSection section, int id) {
  // The field's text as it stands: a focus change checks nothing (a failed check gives the
  // focus to its field, which would check again).
  const std::string text = Edit(id).Text();
  const ui::ListBox& list = List(kList);
  // Selected rows outside this section stay, those inside it are dropped and chosen anew: focusing
  // a room field keeps the selected library rows and, among the rooms, selects just those the
  // field names.
  std::vector<bool> wanted(items_.size());
  for (size_t i = 0; i < items_.size(); ++i)
    wanted[i] = items_[i].kind != section && list.Selected(static_cast<int>(i));
  Highlight(section, text, wanted);
  ApplySelection(wanted);
}

void ForumEditDialog::ApplySelection(const std::vector<bool>& wanted) {
  ui::ListBox& list = List(kList);
  std::vector<int> selection;
  for (int i = 0; i < list.Count() && static_cast<size_t>(i) < wanted.size(); ++i)
    if (wanted[i]) selection.push_back(i);
  // The caret stays on its item when that stays selected.
  if (int caret = list.Current(); caret >= 0 && static_cast<size_t>(caret) < wanted.size() && wanted[caret])
    selection.push_back(caret);
  list.SetSelection(selection);
}

void ForumEditDialog::ShowValues() {
  UpdateData(false);
  Static(kStateText).SetText(v_.stateText);
}

void ForumEditDialog::RecomputeState() { PatrolStateText(v_.patrolMode, &v_.weekDays, v_.stateText); }

void ForumEditDialog::PatrolState() {
  // Takes typed text into v_ first, since ShowValues rewrites the controls from it; a field that
  // fails its check stops here.
  if (!UpdateData(true)) return;
  if (!EditPatrolMode(GetServices(), v_.patrolMode, v_.weekDays)) return;
  // The state text is made from the weekday characters alone, before the suffix goes on. The
  // dialog rebuilds those characters on OK, so the suffix does not pile up: "月水:3" comes back as
  // "月水" and becomes "月水:3" again.
  RecomputeState();
  v_.weekDays += ":3";
  ShowValues();
}

void ForumEditDialog::OpenMessages(bool bulletin) {
  MessageListDialog dialog(GetServices(), script_, entry_, bulletin);
  dialog.DoModal();
}

void ForumEditDialog::OpenPosts(int room) {
  PostListDialog dialog(GetServices(), entry_, script_, room);
  dialog.DoModal();
}

void ForumEditDialog::OpenUploads() {
  UploadListDialog dialog(GetServices(), entry_, script_);
  dialog.DoModal();
}

void ForumEditDialog::ListDoubleClicked() {
  const ui::ListBox& list = List(kList);
  int index = list.Current();
  // With no current row the index is negative. Rows that are neither room nor library fall through
  // below without opening anything.
  if (index < 0 || static_cast<size_t>(index) >= items_.size()) return;
  const ForumListItem& item = items_[index];
  if (item.kind == ListSection::Rooms) {
    OpenPosts(AsRoom(item.number));
  } else if (item.kind == ListSection::Libraries) {
    OpenLibrary(index, item.number);
  }
}

void ForumEditDialog::OpenLibrary(int index, long long library) {
  // The library window is given v_.dowItems, not the entry's text, so what was typed has to be in
  // v_ by then.
  if (!UpdateData(true)) return;
  const std::string title = List(kList).Text(index);
  LibraryWindow shown = OpenLibraryDownload(GetServices(), script_, entry_, static_cast<long>(library), title,
                                            v_.dowItems);
  switch (shown) {
    case LibraryWindow::Requested:
      // A request on a paused entry switches it to a single patrol; the other modes stay as they
      // are.
      if (v_.patrolMode == kPatrolPaused) {
        v_.patrolMode = kPatrolOnce;
        RecomputeState();
      }
      break;
    case LibraryWindow::Shown:
    case LibraryWindow::Unreadable:
      break;
    case LibraryWindow::NoTitleFile:
      // A scan already among the items is only reported, so the same library is not added twice.
      if (ScaHasLibrary(v_.scaItems, static_cast<long>(library))) {
        Message(Sjis("この書庫の探索は，登録されていますが\nまだ実行されていません"), title);
        break;
      }
      if (Message(Sjis("この書庫はデータを探索されたことがありません\n現在探索の命令も登録されていません\n"
                       "スキャンを追加しますか？"),
                  title, ui::Buttons::YesNo) != ui::Answer::Yes) {
        break;
      }
      // Items are separated by a blank: "3:999" with library 5 added becomes "3:999 5:999", while
      // an empty field gets "5:999" alone.
      if (!v_.scaItems.empty()) v_.scaItems += ' ';
      v_.scaItems += std::to_string(library) + ":999";
      if (v_.patrolMode == kPatrolPaused) {
        v_.patrolMode = kPatrolOnce;
        RecomputeState();
      }
      break;
  }
  ShowValues();
}

void ForumEditDialog::OnOK() {
  // A failed check returns with the entry untouched and the window open.
  if (!UpdateData(true)) return;
  // The request boxes are not loaded from the entry at opening, and an unticked box leaves the
  // entry's libOn or mesOn as it stands.
  if (v_.libraryListRequest) StampListLine("LIB", entry_.libOn, entry_.libLine);
  if (v_.roomListRequest) StampListLine("MES", entry_.mesOn, entry_.mesLine);
  entry_.annOn = v_.annOn;
  entry_.annItems = v_.annItems;
  entry_.bulOn = v_.bulOn;
  entry_.bulItems = v_.bulItems;
  entry_.dowItems = v_.dowItems;
  entry_.mdItems = v_.mdItems;
  entry_.mdnItems = v_.mdnItems;
  entry_.rcItems = v_.rcItems;
  entry_.rdItems = v_.rdItems;
  entry_.rtnItems = v_.rtnItems;
  entry_.scaItems = v_.scaItems;
  entry_.patrolMode = v_.patrolMode;
  entry_.weekDays = v_.weekDays;
  EndDialog(ui::Result::Ok);
}

}  // namespace tesselin

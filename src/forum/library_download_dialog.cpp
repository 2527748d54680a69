/*
 * Shows a library's title lines and lets the user request, mark, search and edit them, then writes
 * the lines back on closing. The list rows and file_.lines share the same indices, so each action
 * changes the lines first and then the matching rows. Each change is also recorded in changes_, so
 * that it can be repeated on a newer copy of the file. Load must succeed before DoModal, since the
 * list is filled from what it read. The request text is kept apart from the file and reaches the
 * caller even when nothing is written.
 */
#include "forum/library_download_dialog.h"

#include <algorithm>
#include <iterator>

#include "forum/library_data_dialog.h"
#include "messages/rewrite_check.h"
#include "platform/codec.h"
#include "platform/dos_fs.h"
#include "platform/text_file.h"
#include "platform/write_lock.h"

namespace tesselin {
namespace {

using platform::Sjis;
using ui::Kind;
using D = LibraryDownloadDialog;

ui::Layout MakeLayout() {
  ui::Layout layout{D::kResource, Sjis("ダウンロード"), 300, 180, {}};
  auto& c = layout.controls;
  c.push_back({Kind::Label, ui::kNoId, Sjis("ﾘｽﾄ(&L)"), {7, 4, 60, 8}});
  c.push_back({Kind::ListBox, D::kList, "", {7, 14, 286, 120}, ui::kExtendedSel});
  c.push_back({Kind::Button, D::kDownload, Sjis("ﾀﾞｳﾝﾛｰﾄﾞ(&L)"), {7, 140, 60, 14}});
  c.push_back({Kind::Button, D::kMarkAdd, Sjis("ﾏｰｸ追加(&A)"), {71, 140, 60, 14}});
  c.push_back({Kind::Button, D::kMarkDelete, Sjis("ﾏｰｸ削除(&D)"), {135, 140, 60, 14}});
  c.push_back({Kind::Button, D::kSearch, Sjis("検索(&F)"), {7, 158, 60, 14}});
  c.push_back({Kind::Button, D::kEdit, Sjis("編集(&E)"), {71, 158, 60, 14}});
  // The button carries the cancel id, but OnOK and OnCancel both lead to Close, so every way out
  // passes the same write-back steps.
  c.push_back({Kind::DefaultButton, D::kClose, Sjis("終了(&X)"), {135, 158, 60, 14}});
  c.push_back({Kind::RightLabel, D::kBytes, "0", {202, 141, 60, 8}});
  c.push_back({Kind::Label, ui::kNoId, "Bytes", {265, 141, 28, 8}});
  c.push_back({Kind::RightLabel, D::kFiles, "0", {202, 152, 60, 8}});
  c.push_back({Kind::Label, ui::kNoId, "Files", {265, 152, 28, 8}});
  c.push_back({Kind::CentredLabel, ui::kNoId, "Selected", {202, 163, 91, 8}});
  return layout;
}

// Adds the items to the list's selection in one change; the caret stays on its item.
void AddToSelection(ui::ListBox& list, const std::vector<int>& indices) {
  std::vector<int> selection = list.SelectedIndices();
  selection.insert(selection.end(), indices.begin(), indices.end());
  list.SetSelection(selection, list.Current());
}

}  // namespace

const ui::Layout& LibraryDownloadDialog::Layout() {
  static const ui::Layout layout = MakeLayout();
  return layout;
}

LibraryDownloadDialog::LibraryDownloadDialog(ui::Services& services, PatrolScript& script, ForumEntry& entry,
                                             long library)
    : Dialog(services, Layout()), script_(script), entry_(entry), library_(library) {
  file_.path = TitleFilePath(script_.scanDir, entry_.name, library_, TitleFileForm::TwoDigits);
  OnClicked(kDownload, [this] { RequestSelected(); });
  OnClicked(kMarkAdd, [this] { MarkSelected(true); });
  OnClicked(kMarkDelete, [this] { MarkSelected(false); });
  OnClicked(kSearch, [this] { Search(); });
  OnClicked(kEdit, [this] { EditFocused(); });
  On(kList, ui::Notification::SelectionChanged, [this] { UpdateCounters(); });
}

TitleRead LibraryDownloadDialog::Load() { return Read(file_, stamp_); }

// Stamps the file before and after loading and accepts the lines only when both stamps show the
// same file. A change during attempt 0 or 1 causes another reading; attempt 2 is returned as it
// is, so a file that keeps changing cannot hold the loop.
TitleRead LibraryDownloadDialog::Read(TitleFile& file, platform::FileStamp& stamp) {
  // Each form's file as it is before the reading, so that a change while it is read shows.
  auto stampOf = [](const std::string& path, bool withHash) {
    auto host = platform::Dos().Resolve(path);
    // A path that does not resolve gets an empty stamp.
    return host ? platform::StampOf(platform::ReplacementTarget(*host), withHash) : platform::FileStamp{};
  };
  for (int attempt = 0;; ++attempt) {
    // All forms are stamped beforehand, because only LoadTitleFile finds out which one is used.
    platform::FileStamp before[std::size(kTitleFileForms)];
    for (size_t f = 0; f < std::size(kTitleFileForms); ++f)
      before[f] = stampOf(TitleFilePath(script_.scanDir, entry_.name, library_, kTitleFileForms[f]), false);
    TitleRead read = LoadTitleFile(script_.scanDir, entry_.name, library_, file);
    if (read != TitleRead::Ok) return read;
    // This stamp is taken with the hash, as Close later compares the file with it.
    stamp = stampOf(file.path, true);
    const size_t f = static_cast<size_t>(std::find(std::begin(kTitleFileForms), std::end(kTitleFileForms), file.form) -
                                         std::begin(kTitleFileForms));
    // A form that is not in the table has no earlier stamp to compare, so its reading is accepted
    // at once.
    if (f >= std::size(kTitleFileForms) || before[f].SameIdentity(stamp) || attempt == 2) return read;
  }
}

void LibraryDownloadDialog::OnInitDialog() {
  Dialog::OnInitDialog();
  List(kList).SetItems(file_.lines);  // one change: a title file may have 100,000 lines
  listChanged_ = false;
  downloadRequested = false;
  // Built here and not in the constructor, because the caller sets requestText only after
  // construction.
  requests_.emplace(library_, requestText);
  UpdateCounters();
  SetCaption(title);
}

void LibraryDownloadDialog::ShowLines(const std::vector<int>& replaced) {
  ui::ListBox& list = List(kList);
  for (int i : replaced) list.SetText(i, file_.lines[i]);
}

// RequestTitles changes the lines in place and returns the indices it replaced, which are then
// recorded and redrawn. requestText is refreshed at once, so no later step of closing has to
// succeed for the requests to survive.
void LibraryDownloadDialog::RequestSelected() {
  const std::vector<int> replaced = RequestTitles(file_.lines, List(kList).SelectedIndices(), *requests_);
  changes_.Requested(file_.lines, replaced);
  ShowLines(replaced);
  requestText = requests_->Text();
  downloadRequested = requests_->Requested();
  listChanged_ = true;
}

void LibraryDownloadDialog::MarkSelected(bool mark) {
  const std::vector<int> replaced = MarkTitles(file_.lines, List(kList).SelectedIndices(), mark);
  changes_.Marked(file_.lines, replaced, mark);
  ShowLines(replaced);
  listChanged_ = true;
}

// Matches are added to the current selection, so several searches in a row collect their results.
void LibraryDownloadDialog::Search() {
  LibraryDataDialog data(GetServices());
  data.caption = Sjis("ライブラリデータの検索");
  if (data.DoModal() != ui::Result::Ok) return;
  AddToSelection(List(kList), FindTitles(file_.lines, data.text));
  UpdateCounters();
}

void LibraryDownloadDialog::EditFocused() {
  ui::ListBox& list = List(kList);
  int focused = list.Current();
  // With no focused row there is no line to edit, and the index must not reach file_.lines.
  if (focused < 0 || focused >= list.Count()) return;
  LibraryDataDialog data(GetServices());
  data.caption = Sjis("ライブラリデータの編集");
  data.text = file_.lines[focused];
  if (data.DoModal() != ui::Result::Ok) return;
  // Must come before the assignment below, since it needs the old text as well as the new one.
  changes_.Edited(file_.lines[focused], data.text);
  file_.lines[focused] = data.text;
  list.SetText(focused, data.text);
  AddToSelection(list, {focused});
  UpdateCounters();
  listChanged_ = true;
}

// Recounts from the whole selection each time, so the totals cannot drift from what is selected.
void LibraryDownloadDialog::UpdateCounters() {
  SelectionCount count = CountSelection(file_.lines, List(kList).SelectedIndices());
  Static(kBytes).SetText(GroupDigits(count.bytes));
  Static(kFiles).SetText(GroupDigits(count.files));
}

bool LibraryDownloadDialog::MayWriteBack() {
  // The question is needed only when the end mark hides bytes, which writing the lines back would
  // lose.
  if (!file_.endMark.HidesBytes()) return true;
  return Message(EndMarkLossText(file_.path, file_.endMark) +
                     Sjis("書き込みますか？\n「いいえ」で閉じると、マークとダウンロードの印はファイルに残りません。"),
                 Caption(), ui::Buttons::YesNo, ui::Icon::Warning) == ui::Answer::Yes;
}

std::string LibraryDownloadDialog::RereadQuestion(const std::string& path) {
  return Sjis("ライブラリのタイトル一覧は、このウィンドウで読んだ後で他のプログラムが変更しています。\n") + path +
         Sjis(
             "\n\n読み直して、つけたマークとダウンロードの印をそこに付け直しますか？\n"
             "「いいえ」で閉じると、マークとダウンロードの印は書き込みません（ダウンロードの指定は残ります）。");
}

// Either ends the dialog without writing or leaves the window open on the fresh lines.
// listChanged_ stays true, so the next Close tries to write again.
void LibraryDownloadDialog::OfferRereading() {
  ui::Answer answer = Message(RereadQuestion(file_.path), Caption(), ui::Buttons::YesNo, ui::Icon::Warning);
  if (answer != ui::Answer::Yes) {
    EndDialog(ui::Result::Cancel);
    return;
  }
  // Read into locals, so file_ and stamp_ stay untouched if the reading fails.
  TitleFile fresh;
  platform::FileStamp stamp;
  if (Read(fresh, stamp) != TitleRead::Ok) {
    Message(Sjis("ライブラリのタイトル一覧を読めませんでした。\n") + file_.path +
                Sjis("\nマークとダウンロードの印は書き込みません（ダウンロードの指定は残ります）。"),
            Caption(), ui::Buttons::Ok, ui::Icon::Warning);
    EndDialog(ui::Result::Cancel);
    return;
  }
  // The recorded changes are not cleared, so they can be applied once more if the file changes
  // again before the next closing.
  changes_.ApplyTo(fresh.lines);
  file_ = std::move(fresh);
  // The new stamp must go with the new lines; with the old one the next Close would find a change
  // again.
  stamp_ = stamp;
  List(kList).SetItems(file_.lines);
  UpdateCounters();
}

// Unchanged lines close without touching the file. Otherwise the end mark question comes first,
// then the lock, the check for outside changes and the write, so that no question about the end
// mark is asked while the lock is held.
void LibraryDownloadDialog::Close() {
  if (!listChanged_) {
    EndDialog(ui::Result::Ok);
    return;
  }
  if (!MayWriteBack()) {
    EndDialog(ui::Result::Cancel);  // the requests go back all the same
    return;
  }
  // From the check to the rename no other copy of the program writes in the folder.
  platform::WriteLock lock;
  auto host = platform::Dos().Resolve(file_.path);
  if (host && lock.Acquire(*host) && !platform::StillUnchanged(stamp_, platform::ReplacementTarget(*host))) {
    // Released before the question, so that other copies of the program are not kept waiting for
    // the user's answer.
    lock.Release();
    OfferRereading();
    return;
  }
  if (!WriteTitleFile(file_.path, file_.lines)) {
    ui::Answer answer = Message(Sjis("ライブラリのタイトル一覧を書き込めませんでした。\n") + file_.path +
                                    Sjis("\n\nウィンドウを開いたままにして、あとでもう一度書き込みますか？\n"
                                         "「いいえ」で閉じると、マークとダウンロードの印は失われます。"),
                                Caption(), ui::Buttons::YesNo, ui::Icon::Warning);
    // Returning without EndDialog keeps the window and the changes, and listChanged_ is still true
    // for another try.
    if (answer == ui::Answer::Yes) return;
    EndDialog(ui::Result::Cancel);
    return;
  }
  EndDialog(ui::Result::Ok);
}

LibraryWindow OpenLibraryDownload(ui::Services& services, PatrolScript& script, ForumEntry& entry, long library,
                                  const std::string& title, std::string& requests) {
  LibraryDownloadDialog dialog(services, script, entry, library);
  switch (dialog.Load()) {
    case TitleRead::Missing:
      return LibraryWindow::NoTitleFile;
    case TitleRead::Failed:
      services.ui.MessageBox(Sjis("ライブラリのタイトル一覧を読めませんでした。\n") + dialog.TitlePath(), title,
                             ui::Buttons::Ok, ui::Icon::Warning);
      return LibraryWindow::Unreadable;
    case TitleRead::Ok:
      break;
  }
  // Title and requests must be set before DoModal, because OnInitDialog reads both.
  dialog.title = title;
  dialog.requestText = requests;
  dialog.DoModal();
  // Taken back without looking at DoModal's result, since a cancelled write-back does not cancel
  // the requests.
  requests = dialog.requestText;
  return dialog.downloadRequested ? LibraryWindow::Requested : LibraryWindow::Shown;
}

}  // namespace tesselin

#include "forum/library_download_dialog.h"

#include "forum/library_data_dialog.h"
#include "platform/codec.h"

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

TitleRead LibraryDownloadDialog::Load() { return LoadTitleFile(script_.scanDir, entry_.name, library_, file_); }

void LibraryDownloadDialog::OnInitDialog() {
  Dialog::OnInitDialog();
  List(kList).SetItems(file_.lines);  // one change: a title file may have 100,000 lines
  listChanged_ = false;
  downloadRequested = false;
  requests_.emplace(library_, requestText);
  UpdateCounters();
  SetCaption(title);
}

void LibraryDownloadDialog::ShowLines(const std::vector<int>& replaced) {
  ui::ListBox& list = List(kList);
  for (int i : replaced) list.SetText(i, file_.lines[i]);
}

void LibraryDownloadDialog::RequestSelected() {
  ShowLines(RequestTitles(file_.lines, List(kList).SelectedIndices(), *requests_));
  requestText = requests_->Text();
  downloadRequested = requests_->Requested();
  listChanged_ = true;
}

void LibraryDownloadDialog::MarkSelected(bool mark) {
  ShowLines(MarkTitles(file_.lines, List(kList).SelectedIndices(), mark));
  listChanged_ = true;
}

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
  if (focused < 0 || focused >= list.Count()) return;
  LibraryDataDialog data(GetServices());
  data.caption = Sjis("ライブラリデータの編集");
  data.text = file_.lines[focused];
  if (data.DoModal() != ui::Result::Ok) return;
  file_.lines[focused] = data.text;
  list.SetText(focused, data.text);
  AddToSelection(list, {focused});
  UpdateCounters();
  listChanged_ = true;
}

void LibraryDownloadDialog::UpdateCounters() {
  SelectionCount count = CountSelection(file_.lines, List(kList).SelectedIndices());
  Static(kBytes).SetText(GroupDigits(count.bytes));
  Static(kFiles).SetText(GroupDigits(count.files));
}

void LibraryDownloadDialog::Close() {
  if (listChanged_ && !WriteTitleFile(file_.path, file_.lines)) {
    ui::Answer answer = Message(Sjis("ライブラリのタイトル一覧を書き込めませんでした。\n") + file_.path +
                                    Sjis("\n\nウィンドウを開いたままにして、あとでもう一度書き込みますか？\n"
                                         "「いいえ」で閉じると、マークとダウンロードの印は失われます。"),
                                Caption(), ui::Buttons::YesNo, ui::Icon::Warning);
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
  dialog.title = title;
  dialog.requestText = requests;
  dialog.DoModal();
  requests = dialog.requestText;
  return dialog.downloadRequested ? LibraryWindow::Requested : LibraryWindow::Shown;
}

}  // namespace tesselin

/*
 * Edits one upload held in item: number, title and keys pass between it and the controls through
 * Exchange, while the two file buttons copy a chosen file into the forum folder and keep its bare
 * name. OK stores the fields, refuses an upload with no body or a failed copy, and then calls save
 * if one is set.
 */
#include "forum/upload_edit_dialog.h"

#include <utility>

#include "platform/codec.h"
#include "platform/dos_fs.h"
#include "platform/dos_name.h"
#include "script/copy_file.h"
#include "script/forum_entry.h"
#include "script/patrol_script.h"
#include "ui/data_exchange.h"

namespace tesselin {
namespace {

using platform::Sjis;
using ui::Kind;
using E = UploadEditDialog;

ui::Layout MakeLayout() {
  return {E::kResource,
          Sjis("アップロードの編集"),
          240,
          114,
          {
              {Kind::Label, ui::kNoId, Sjis("番号(&N)"), {7, 9, 36, 8}},
              {Kind::EditBox, E::kNumber, "", {46, 7, 30, 12}},
              {Kind::Label, ui::kNoId, Sjis("表題(&T)"), {7, 25, 36, 8}},
              {Kind::EditBox, E::kTitle, "", {46, 23, 186, 12}},
              {Kind::Label, ui::kNoId, Sjis("キー(&K)"), {7, 41, 36, 8}},
              {Kind::EditBox, E::kKeys, "", {46, 39, 186, 12}},
              {Kind::Button, E::kChooseBody, Sjis("本体(&B)"), {7, 56, 48, 14}},
              {Kind::Label, E::kBodyName, "", {60, 59, 172, 8}},
              {Kind::Button, E::kChooseNotes, Sjis("注意(&O)"), {7, 74, 48, 14}},
              {Kind::Label, E::kNotesName, "", {60, 77, 172, 8}},
              {Kind::DefaultButton, ui::kIdOk, Sjis("保存送信(&X)"), {116, 94, 58, 14}},
              {Kind::Button, ui::kIdCancel, Sjis("中止(&C)"), {178, 94, 54, 14}},
          }};
}

}  // namespace

const ui::Layout& UploadEditDialog::Layout() {
  static const ui::Layout layout = MakeLayout();
  return layout;
}

// Doubles as a marker in item: ChooseInto stores it after a failed copy and RefuseUnready compares
// against it, so both must take it from here.
const std::string& CopyFailedName() {
  static const std::string name = Sjis("失敗");
  return name;
}

UploadEditDialog::UploadEditDialog(ui::Services& services, ForumEntry& entry, PatrolScript& script)
    : Dialog(services, Layout()), entry_(entry), forumDir_(script.forumDir) {
  OnClicked(kChooseBody, [this] { ChooseBody(); });
  OnClicked(kChooseNotes, [this] { ChooseNotes(); });
}

void UploadEditDialog::Exchange(ui::DataExchange& dx) {
  int number = item.libraryNumber;
  dx.Integer(kNumber, number);
  // The range applies to the wide value, before the narrowing below: 65541 cut to 16 bits would be
  // 5 and look valid.
  dx.Range(0, kMaxLibraryNumber);
  if (dx.Storing()) item.libraryNumber = static_cast<int16_t>(number);
  dx.Text(kTitle, item.title);
  dx.MaxBytes(kMaxTitle);
  dx.Text(kKeys, item.keys);
  dx.MaxBytes(kMaxKeys);
  if (!dx.Saving()) {
    Static(kBodyName).SetText(item.bodyFile);
    Static(kNotesName).SetText(item.noteFile);
  }
}

void UploadEditDialog::ChooseBody() {
  // Stores what was typed first, since UpdateData(false) below refills the controls from item and
  // would otherwise bring back older text.
  if (!UpdateData(true)) return;
  ChooseInto(Sjis("アップロードの本体ファイル"), item.bodyFile);
  UpdateData(false);
}

void UploadEditDialog::ChooseNotes() {
  if (!UpdateData(true)) return;
  // Title and keys are taken from the notes only while the library number is 0, and then replace
  // what was typed. The copy in the forum folder is what gets read, so the copying must have
  // worked.
  if (ChooseInto(Sjis("アップロードの注意事項ファイル"), item.noteFile) && item.libraryNumber == 0)
    FillFromNotesFile(forumDir_ + item.noteFile, item);
  UpdateData(false);
}

// A cancelled choice, an unsuitable name and a kept file leave field as it was. A failed copy
// overwrites it with the marker, so an earlier name is gone and OK is refused until a new choice
// replaces it.
bool UploadEditDialog::ChooseInto(std::string caption, std::string& field) {
  std::optional<std::string> chosen = GetServices().Choose(
      ui::FileChooserRequest{std::move(caption), forumDir_, "*.*", false});
  if (!chosen) return false;
  std::string name = platform::SplitDosPath(*chosen).second;
  if (!platform::IsPlainDosName(name)) {
    Message(name + Sjis("\nこの名前はファイル名として送れません\n名前を変えてから選んでください"), Caption(),
            ui::Buttons::Ok, ui::Icon::Warning);
    return false;
  }
  switch (CopyFile(*chosen, forumDir_ + name, entry_.name, Messages())) {
    case CopyResult::Copied:
      field = name;
      return true;
    case CopyResult::Kept:
      return false;
    case CopyResult::Failed:
      field = CopyFailedName();
      return false;
  }
  return false;
}

// A body file is what an upload sends: without one, or with a failed copy, it is not ready.
bool UploadEditDialog::RefuseUnready() {
  std::string text;
  int focus = kChooseBody;
  // The first match decides the message and the focus, so a body problem is told before a notes
  // problem. An empty notes name passes, as notes are optional.
  if (item.bodyFile.empty())
    text = Sjis("アップロードする本体ファイルを選んでください");
  else if (item.bodyFile == CopyFailedName())
    text = Sjis("本体ファイルのコピーは失敗しています\nもう一度選んでください");
  else if (item.noteFile == CopyFailedName())
    text = Sjis("注意事項ファイルのコピーは失敗しています\nもう一度選んでください"), focus = kChooseNotes;
  if (text.empty()) return false;
  Message(text, Caption(), ui::Buttons::Ok, ui::Icon::Warning);
  Focus(focus);
  return true;
}

void UploadEditDialog::OnOK() {
  if (!UpdateData(true) || RefuseUnready()) return;
  // Runs while the dialog is still open, so a false result leaves the typed values on screen for
  // another try.
  if (save && !save(item)) return;
  EndDialog(ui::Result::Ok);
}

}  // namespace tesselin

#include "forum/upload_list_dialog.h"

#include <utility>

#include "forum/upload_edit_dialog.h"
#include "messages/list_after_rewrite.h"
#include "messages/message_editor_dialog.h"
#include "messages/told_failure.h"
#include "platform/codec.h"
#include "script/forum_entry.h"
#include "script/patrol_script.h"

namespace tesselin {
namespace {

using platform::Sjis;
using ui::Kind;
using L = UploadListDialog;

constexpr int kButtonX = 184, kButtonW = 62, kButtonH = 14;

ui::Layout MakeLayout() {
  return {L::kResource,
          Sjis("アップロード"),
          254,
          122,
          {
              {Kind::Label, ui::kNoId, Sjis("定義済(&L)"), {7, 5, 60, 8}},
              {Kind::ListBox, L::kList, "", {7, 15, 170, 100}},
              {Kind::DefaultButton, ui::kIdCancel, Sjis("終了(&X)"), {kButtonX, 15, kButtonW, kButtonH}},
              {Kind::Button, L::kNew, Sjis("新規ｱｯﾌﾟ(&N)"), {kButtonX, 43, kButtonW, kButtonH}},
              {Kind::Button, L::kDelete, Sjis("ｱｯﾌﾟ取消(&D)"), {kButtonX, 61, kButtonW, kButtonH}},
              {Kind::Button, L::kEdit, Sjis("ｱｯﾌﾟ編集(&E)"), {kButtonX, 79, kButtonW, kButtonH}},
          }};
}

}  // namespace

const ui::Layout& UploadListDialog::Layout() {
  static const ui::Layout layout = MakeLayout();
  return layout;
}

UploadListDialog::UploadListDialog(ui::Services& services, ForumEntry& entry, PatrolScript& script)
    : Dialog(services, Layout()), entry_(entry), script_(script), list_(script, entry) {
  OnClicked(kNew, [this] { NewUpload(); });
  OnClicked(kEdit, [this] { EditUpload(); });
  On(kList, ui::Notification::DoubleClicked, [this] { EditUpload(); });
  OnClicked(kDelete, [this] { DeleteUpload(); });
}

void UploadListDialog::OnInitDialog() {
  SetCaption(entry_.label + " [" + entry_.name + Sjis("] にアップロード"));
  ui::ListBox& titles = Titles();
  for (std::string& title : list_.Titles()) titles.Add(std::move(title));
  if (titles.Count() > 0) titles.SetCurrent(0);
}

void UploadListDialog::NewUpload() { RunEditor(Titles().Count(), UploadItem{}); }

void UploadListDialog::EditUpload() {
  int k = Titles().Current();
  if (k < 0 || k >= Titles().Count()) return;
  UploadItem item;
  if (!list_.Load(k, item)) {
    TellNotRead(GetUi(), list_.ListPath(), Caption());
    return;
  }
  RunEditor(k, std::move(item));
}

void UploadListDialog::DeleteUpload() {
  int k = Titles().Current();
  if (k < 0 || k >= Titles().Count()) return;
  Write(k, nullptr);
}

void UploadListDialog::RunEditor(int k, UploadItem item) {
  UploadEditDialog editor(GetServices(), entry_, script_);
  editor.item = std::move(item);
  editor.save = [this, k](const UploadItem& edited) { return Write(k, &edited); };
  editor.DoModal();
}

bool UploadListDialog::Write(int k, const UploadItem* item) {
  RewriteResult result = list_.Rewrite(k, item);
  if (!Written(result)) {
    // The editor keeps what was typed and says where it could not be written; a deletion
    // from a list that is gone has nothing to tell.
    if (item)
      Message(MessageEditorDialog::WriteFailedMessage(list_.ListPath()), MessageEditorDialog::WriteFailedCaption(),
              ui::Buttons::Ok, ui::Icon::Warning);
    else if (result == RewriteResult::FileError)
      ReportInternalError();
    return false;
  }
  // A list the write made anew shows the upload in place of item k, as a rewrite would.
  UpdateListAfterRewrite(Titles(), RewriteResult::Rewritten, k, item ? &item->title : nullptr, AfterDeletion::Previous);
  return true;
}

}  // namespace tesselin

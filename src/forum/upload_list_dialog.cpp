/*
 * Lists a forum's uploads by title and writes each change to the list file. New and edit share
 * RunEditor, whose editor calls back into Write while it is still open; delete calls Write
 * directly, so every change goes through the same consent, rewrite, report and list update. Row k
 * of the list box stands for block k of the file, which holds only while nobody else changes the
 * file. listing_ is tied to list_ to notice such a change, and the titles are then read again.
 */
#include "forum/upload_list_dialog.h"

#include <algorithm>
#include <utility>

#include "forum/upload_edit_dialog.h"
#include "messages/list_after_rewrite.h"
#include "messages/message_editor_dialog.h"
#include "messages/rewrite_check.h"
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
  list_.TieTo(&listing_);
  OnClicked(kNew, [this] { NewUpload(); });
  OnClicked(kEdit, [this] { EditUpload(); });
  On(kList, ui::Notification::DoubleClicked, [this] { EditUpload(); });
  OnClicked(kDelete, [this] { DeleteUpload(); });
}

void UploadListDialog::OnInitDialog() {
  SetCaption(entry_.label + " [" + entry_.name + Sjis("] にアップロード"));
  SetAsideOldWorkFile(GetUi(), list_.ListPath(), Caption());
  ListUploads();
  if (Titles().Count() > 0) Titles().SetCurrent(0);
}

void UploadListDialog::ListUploads() {
  // Assigns into the object list_ is tied to, which resets the rest of it as well. The stamp comes
  // before the titles are read, so that a write between the two can still be noticed.
  listing_ = MessageListing{list_.StampForListing()};
  ui::ListBox& titles = Titles();
  titles.Clear();
  for (std::string& title : list_.Titles()) titles.Add(std::move(title));
  listing_.blocks = titles.Count();
}

bool UploadListDialog::RelistIfChanged(RewriteResult result) {
  if (result == RewriteResult::Changed) TellNotWritten(GetUi(), list_.ListPath(), result, Caption());
  if (!listing_.stale) return false;
  // Read before ListUploads empties the list box, then cut to the new last row: row 3 with 2
  // uploads left becomes row 1, and an empty list gives -1.
  const int current = Titles().Current();
  ListUploads();
  Titles().SetCurrent(std::min(current, Titles().Count() - 1));
  return true;
}

// The count of listed uploads as index makes the write an append: with rows 0 and 1 listed the new
// upload is number 2.
void UploadListDialog::NewUpload() { RunEditor(Titles().Count(), UploadItem{}); }

void UploadListDialog::EditUpload() {
  int k = Titles().Current();
  if (k < 0 || k >= Titles().Count()) return;
  // Row k could mean another upload in a file changed since the listing, and the editor's save
  // would then replace the wrong one.
  if (!list_.StillAsListed()) {
    RelistIfChanged(RewriteResult::Changed);
    return;
  }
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
  // k is fixed for as long as the editor is open, and the save may run several times, once for
  // each OK that gets this far.
  editor.save = [this, k](const UploadItem& edited) { return Write(k, &edited); };
  editor.DoModal();
  // Passing Failed only keeps the changed-file message from appearing a second time, as Write has
  // already told the user; whether the list is read again depends on listing_.stale.
  RelistIfChanged(RewriteResult::Failed);  // a list found changed by the editor's save
}

// AcceptRewrite gets k only when a listed upload is replaced: with 2 listed, an item for k = 1
// passes 1, while an item for k = 2 or any deletion passes -1. The result is also the answer of
// the editor's save, so false keeps the editor open.
bool UploadListDialog::Write(int k, const UploadItem* item) {
  // Declined: nothing is written, and the editor keeps what was typed.
  if (!AcceptRewrite(GetUi(), list_.File(), item && k < Titles().Count() ? k : -1, list_.ListPath())) return false;
  RewriteResult result = list_.Rewrite(k, item);
  if (!Written(result)) {
    // The editor keeps what was typed and says where it could not be written; a deletion
    // from a list that is gone has nothing to tell.
    if (item) {
      std::string text = MessageEditorDialog::WriteFailedMessage(list_.ListPath());
      if (std::string why = WhyNotWritten(result); !why.empty()) text += "\n" + why;
      Message(text, MessageEditorDialog::WriteFailedCaption(), ui::Buttons::Ok, ui::Icon::Warning);
    } else if (result == RewriteResult::FileError) {
      ReportInternalError();
    } else if (result == RewriteResult::Refused || result == RewriteResult::Changed) {
      // A deletion has no editor whose closing would bring the list up to date, so the relisting
      // happens here, again without a second message.
      TellNotWritten(GetUi(), list_.ListPath(), result, Caption());
      RelistIfChanged(RewriteResult::Failed);
    }
    return false;
  }
  script_.NotePreparedFileWritten();
  if (listing_.stale) {
    // Appended to a list changed meanwhile: what it now holds is shown, the upload last.
    RelistIfChanged(result);
    Titles().SetCurrent(Titles().Count() - 1);
    return true;
  }
  // A list the write made anew shows the upload in place of item k, as a rewrite would.
  UpdateListAfterRewrite(Titles(), RewriteResult::Rewritten, k, item ? &item->title : nullptr, AfterDeletion::Previous);
  return true;
}

}  // namespace tesselin

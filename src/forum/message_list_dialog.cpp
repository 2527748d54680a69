/*
 * Shows the prepared messages of one forum and carries each addition, edit and deletion straight
 * to their file. listing_ remembers the state of the file the rows were read from, and File() ties
 * rewrites to it, so a row index is not used on a file that has changed since. All three actions
 * end in UpdateList, which adjusts the row or, when the listing is stale, reads everything again.
 * OnInitDialog must set path_ before any of this.
 */
#include "forum/message_list_dialog.h"

#include <algorithm>

#include "messages/list_after_rewrite.h"
#include "messages/message_edit_dialog.h"
#include "messages/rewrite_check.h"
#include "messages/told_failure.h"
#include "platform/codec.h"
#include "script/entry_file_name.h"

namespace tesselin {
namespace {

using platform::Sjis;
using ui::Kind;
using M = MessageListDialog;

constexpr int kButtonX = 174, kButtonW = 56, kButtonH = 14;

ui::Layout MakeLayout() {
  return {M::kResource,
          Sjis("シスオペ／掲示板"),
          238,
          112,
          {
              {Kind::Label, ui::kNoId, Sjis("作成済(&L)"), {7, 5, 60, 8}},
              {Kind::ListBox, M::kMessages, "", {7, 15, 160, 90}},
              {Kind::Button, M::kAdd, Sjis("追加(&A)"), {kButtonX, 15, kButtonW, kButtonH}},
              {Kind::Button, M::kDelete, Sjis("削除(&D)"), {kButtonX, 33, kButtonW, kButtonH}},
              {Kind::Button, M::kEdit, Sjis("編集(&E)"), {kButtonX, 51, kButtonW, kButtonH}},
              {Kind::Button, ui::kIdCancel, Sjis("終了(&X)"), {kButtonX, 91, kButtonW, kButtonH}},
          }};
}

}  // namespace

std::string ForumMessagePath(const PatrolScript& script, const ForumEntry& entry, bool bulletin) {
  return script.forumDir + entry.name + (bulletin ? ".BUL" : ".SYM");
}

const ui::Layout& MessageListDialog::Layout() {
  static const ui::Layout layout = MakeLayout();
  return layout;
}

MessageListDialog::MessageListDialog(ui::Services& services, PatrolScript& script, ForumEntry& entry, bool bulletin)
    : Dialog(services, Layout()), script_(script), entry_(entry), bulletin_(bulletin) {
  OnClicked(kAdd, [this] { AddMessage(); });
  OnClicked(kDelete, [this] { DeleteMessage(); });
  OnClicked(kEdit, [this] { EditMessage(); });
  On(kMessages, ui::Notification::DoubleClicked, [this] { EditMessage(); });
}

void MessageListDialog::OnInitDialog() {
  caption_ = entry_.label + " [" + entry_.name + (bulletin_ ? Sjis("] の掲示板") : Sjis("] のシスオペ宛メール"));
  SetCaption(caption_);
  path_ = ForumMessagePath(script_, entry_, bulletin_);
  // Comes before the first listing and needs both path_ and caption_.
  SetAsideOldWorkFile(GetUi(), path_, caption_);
  ListMessages();
  if (Messages().Count() > 0) Messages().SetCurrent(0);
  Dialog::OnInitDialog();
}

MessageFile MessageListDialog::File() {
  MessageFile file(path_);
  // Passes the address of the member, so RelistIfChanged looks at the same listing the rewrite was
  // tied to.
  file.TieTo(&listing_);
  return file;
}

void MessageListDialog::ListMessages() {
  MessageFile file(path_);
  // The stamp is taken before the titles are read. A change in between then makes the listing look
  // outdated; the other way round, old titles would carry a new stamp.
  listing_ = MessageListing{file.StampForListing()};
  Messages().Clear();
  for (std::string& title : file.ListTitles()) Messages().Add(std::move(title));
  listing_.blocks = Messages().Count();
}

bool MessageListDialog::RelistIfChanged(RewriteResult result) {
  if (result == RewriteResult::Changed) TellNotWritten(GetUi(), path_, result, caption_);
  if (!listing_.stale) return false;
  // Read before ListMessages clears the list. With row 4 current and 3 rows left, row 2 is
  // selected; an empty list gives -1.
  const int current = Messages().Current();
  ListMessages();
  Messages().SetCurrent(std::min(current, Messages().Count() - 1));
  return true;
}

RewriteResult MessageListDialog::RunEditor(int n, MessageItem& message) {
  MessageEditDialog editor(GetServices(), entry_, script_);
  editor.caption = caption_;
  editor.message = message;
  editor.WriteInto(File(), n);
  if (editor.DoModal() != ui::Result::Ok) return RewriteResult::Failed;  // a stale list is read again
  // The caller's message is replaced only after Ok, so the title shown in the list is that of the
  // confirmed message.
  message = editor.message;
  TitleUntitledMessage(message);
  return editor.WriteResult();
}

void MessageListDialog::AddMessage() {
  if (!CheckEntryFileName(GetUi(), entry_)) return;
  MessageItem message;
  // One past the last row, the place of a new message.
  int n = Messages().Count();
  UpdateList(RunEditor(n, message), n, &message);
}

void MessageListDialog::EditMessage() {
  int n = Messages().Current();
  if (n < 0 || !CheckEntryFileName(GetUi(), entry_)) return;
  // Checked before the block is read, as row n may now stand for another message. Passing Changed
  // tells the user and renews the list if it is stale.
  if (!File().StillAsListed()) {
    RelistIfChanged(RewriteResult::Changed);
    return;
  }
  MessageParser parser;
  if (!MessageFile(path_).ReadBlock(n, parser)) return;
  MessageItem message = parser.Item();
  UpdateList(RunEditor(n, message), n, &message);
}

void MessageListDialog::DeleteMessage() {
  int n = Messages().Current();
  if (n < 0 || !CheckEntryFileName(GetUi(), entry_)) return;
  MessageFile file = File();
  if (!AcceptRewrite(GetUi(), file, -1, path_)) return;
  // A null message deletes the block.
  RewriteResult result = file.RewriteBlock(n, nullptr);
  if (result == RewriteResult::FileError) ReportInternalError();
  // Changed is not told here, because RelistIfChanged, called through UpdateList, does that.
  if (result == RewriteResult::Refused) TellNotWritten(GetUi(), path_, result, caption_);
  UpdateList(result, n, nullptr);
}

void MessageListDialog::UpdateList(RewriteResult result, int n, const MessageItem* message) {
  // Noted before the early return below, so that a write counts even when the list is read again.
  if (Written(result)) script_.NotePreparedFileWritten();
  // After a new listing n belongs to the old rows, so the single-row update must not follow.
  if (RelistIfChanged(result)) return;
  UpdateListAfterRewrite(Messages(), result, n, message ? &message->title : nullptr, AfterDeletion::Previous);
}

}  // namespace tesselin

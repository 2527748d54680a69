/*
 * Keeps a list box of message titles in step with a file of message blocks, where row n stands for
 * block n. Opening the window fills the rows from the file, and the add, edit and delete commands
 * then use the row count or the selected row as the block number. Each command writes to disk
 * through RewriteBlock and hands the result to UpdateList, so closing the window has nothing left
 * to save.
 */
#include "mail/message_list_dialog.h"

#include "mail/list_after_rewrite.h"
#include "mail/message_edit_dialog.h"
#include "platform/codec.h"

namespace tesselin {
namespace {

using platform::Sjis;
using ui::Kind;
using M = MessageListDialog;

// The button column starts 7 units right of the list, whose edge is at 7 + 160 = 167.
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

// The name is joined directly to forumDir, so forumDir must already end with a separator.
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
  // Rows go in by file order, which is what lets a row index serve as a block number; a file that
  // cannot be opened gives no rows.
  for (std::string& title : MessageFile(path_).ListTitles()) Messages().Add(std::move(title));
  if (Messages().Count() > 0) Messages().SetCurrent(0);
  Dialog::OnInitDialog();
}

// Changes message only when the editor ends with Ok. TitleUntitledMessage runs before the caller
// builds its block, so the file and the list row get the same title.
bool MessageListDialog::RunEditor(MessageItem& message) {
  MessageEditDialog editor(GetServices(), entry_, script_);
  editor.caption = caption_;
  editor.message = message;
  if (editor.DoModal() != ui::Result::Ok) return false;
  message = editor.message;
  TitleUntitledMessage(message);
  return true;
}

void MessageListDialog::AddMessage() {
  MessageItem message;
  if (!RunEditor(message)) return;
  // With three rows the blocks are 0 to 2, so n = 3 makes RewriteBlock append.
  int n = Messages().Count();
  MessageItemBlock block(message);
  RewriteResult result = MessageFile(path_).RewriteBlock(n, &block);
  if (result == RewriteResult::FileError) ReportInternalError();
  UpdateList(result, n, &message);
}

void MessageListDialog::EditMessage() {
  int n = Messages().Current();
  if (n < 0) return;
  MessageFile file(path_);
  MessageParser parser;
  if (!file.ReadBlock(n, parser)) return;
  MessageItem message = parser.Item();
  if (!RunEditor(message)) return;
  MessageItemBlock block(message);
  RewriteResult result = file.RewriteBlock(n, &block);
  if (result == RewriteResult::FileError) ReportInternalError();
  UpdateList(result, n, &message);
}

void MessageListDialog::DeleteMessage() {
  int n = Messages().Current();
  if (n < 0) return;
  // A null block means deletion, which happens here without asking the user first.
  RewriteResult result = MessageFile(path_).RewriteBlock(n, nullptr);
  if (result == RewriteResult::FileError) ReportInternalError();
  UpdateList(result, n, nullptr);
}

void MessageListDialog::UpdateList(RewriteResult result, int n, const MessageItem* message) {
  UpdateListAfterRewrite(Messages(), result, n, message ? &message->title : nullptr, AfterDeletion::Previous);
}

}  // namespace tesselin

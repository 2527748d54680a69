/*
 * Lays out the sysop and bulletin-board message window and moves one MessageItem between the
 * caller and the base editor. The title travels through Exchange, the body through bodyLines, and
 * WriteMessage turns the filled item into a block.
 */
#include "messages/message_edit_dialog.h"

#include "platform/codec.h"
#include "ui/data_exchange.h"

namespace tesselin {
namespace {

using platform::Sjis;
using ui::Kind;
using M = MessageEditDialog;

ui::Layout MakeLayout() {
  return {M::kResource,
          Sjis("シスオペ／掲示板"),
          318,
          182,
          {
              {Kind::Label, ui::kNoId, Sjis("表題(&T)"), {8, 8, 34, 8}},
              {Kind::EditBox, M::kTitle, "", {44, 6, 100, 12}},
              {Kind::Label, ui::kNoId, Sjis("内容(&O)"), {8, 23, 60, 8}},
              {Kind::EditBox, M::kBody, "", {8, 33, 302, 124}, ui::kMultiLine | ui::kVScroll},
              {Kind::DefaultButton, ui::kIdOk, Sjis("保存送信(&X)"), {96, 162, 60, 14}},
              {Kind::Button, ui::kIdCancel, Sjis("中止(&C)"), {162, 162, 60, 14}},
          }};
}

}  // namespace

const ui::Layout& MessageEditDialog::Layout() {
  static const ui::Layout layout = MakeLayout();
  return layout;
}

MessageEditDialog::MessageEditDialog(ui::Services& services, ForumEntry&, PatrolScript& script)
    : MessageEditorDialog(services, Layout(), {kTitle}, kBody) {
  // A script without a positive line length gets 72.
  lineLength = script.lineLength > 0 ? script.lineLength : 72;
  editFont = script.editFont;
}

void MessageEditDialog::OnInitDialog() {
  // Must come before the base's OnInitDialog, which fills the body box from bodyLines.
  bodyLines = message.bodyLines;
  if (!caption.empty()) SetCaption(caption);
  MessageEditorDialog::OnInitDialog();
}

void MessageEditDialog::Exchange(ui::DataExchange& dx) {
  dx.Text(kTitle, message.title);
  dx.MaxBytes(kMaxMessageTitleBytes);
  // Save takes bodyLines from the box before it runs the exchange, so these are the lines just
  // typed.
  if (dx.Storing()) message.bodyLines = bodyLines;
}

void MessageEditDialog::WriteMessage(BlockOutput& out) const { MessageItemBlock(message).WriteTo(out); }

}  // namespace tesselin

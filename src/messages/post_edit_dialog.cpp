/*
 * Lets the user edit one post in the shared message editor. The body goes from post into the base
 * class's bodyLines on opening and comes back when Exchange stores; title and reference pass
 * directly between their controls and post. WriteMessage formats post alone, so a storing Exchange
 * has to come before it.
 */
#include "messages/post_edit_dialog.h"

#include "platform/codec.h"
#include "ui/data_exchange.h"

namespace tesselin {
namespace {

using platform::Sjis;
using ui::Kind;
using P = PostEditDialog;

ui::Layout MakeLayout() {
  return {P::kResource,
          Sjis("発言の編集"),
          318,
          196,
          {
              {Kind::Label, P::kRoom, "", {8, 6, 302, 8}},
              {Kind::Label, ui::kNoId, Sjis("表題(&T)"), {8, 21, 34, 8}},
              {Kind::EditBox, P::kTitle, "", {44, 19, 186, 12}},
              {Kind::Label, ui::kNoId, Sjis("参照(&R)"), {238, 21, 34, 8}},
              {Kind::EditBox, P::kReference, "", {274, 19, 36, 12}},
              {Kind::Label, ui::kNoId, Sjis("内容(&O)"), {8, 36, 60, 8}},
              {Kind::EditBox, P::kBody, "", {8, 46, 302, 124}, ui::kMultiLine | ui::kVScroll},
              {Kind::DefaultButton, ui::kIdOk, Sjis("保存送信(&X)"), {96, 176, 60, 14}},
              {Kind::Button, ui::kIdCancel, Sjis("中止(&C)"), {162, 176, 60, 14}},
          }};
}

}  // namespace

const ui::Layout& PostEditDialog::Layout() {
  static const ui::Layout layout = MakeLayout();
  return layout;
}

PostEditDialog::PostEditDialog(ui::Services& services, ForumEntry& entry, PatrolScript& script)
    : MessageEditorDialog(services, Layout(), {kTitle, kReference}, kBody, MessageKind::Post), entry_(entry) {
  // Zero or a negative length in the script gives 72; 80 stays 80.
  lineLength = script.lineLength > 0 ? script.lineLength : 72;
  editFont = script.editFont;
}

void PostEditDialog::OnInitDialog() {
  Static(kRoom).SetText(roomText);
  // Set before the base initialization below, which would otherwise run with the old body lines.
  bodyLines = post.bodyLines;
  SetCaption(caption.empty() ? entry_.label.str() : caption);
  MessageEditorDialog::OnInitDialog();
}

void PostEditDialog::Exchange(ui::DataExchange& dx) {
  dx.Text(kTitle, post.title);
  dx.MaxBytes(MaxFieldBytes("SUB:"));
  dx.Text(kReference, post.reference);
  dx.MaxBytes(kMaxReferenceBytes);
  if (dx.Storing()) post.bodyLines = bodyLines;
}

void PostEditDialog::WriteMessage(BlockOutput& out) const { PostBlock(post).WriteTo(out); }

}  // namespace tesselin

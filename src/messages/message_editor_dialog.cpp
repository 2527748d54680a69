/*
 * Runs a message editor from opening to saving. OnInitDialog fills the fields and the body box;
 * OnOK and OnCancel leave the decision to the close rule and close the window by its answer. Save
 * takes and checks the values, and Write puts them into the target file if WriteInto named one.
 */
#include "messages/message_editor_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "messages/rewrite_check.h"
#include "messages/told_failure.h"
#include "platform/codec.h"
#include "ui/text_box_width.h"

namespace tesselin {

namespace {

// The editor's message as a block for MessageFile.
class EditorBlock : public MessageBlock {
 public:
  explicit EditorBlock(std::function<void(BlockOutput&)> write) : write_(std::move(write)) {}
  void WriteTo(BlockOutput& out) const override { write_(out); }

 private:
  std::function<void(BlockOutput&)> write_;
};

}  // namespace

MessageEditorDialog::MessageEditorDialog(ui::Services& services, const ui::Layout& layout, std::vector<int> fieldIds,
                                         int bodyId, MessageKind kind)
    : Dialog(services, layout), fieldIds_(std::move(fieldIds)), bodyId_(bodyId), kind_(kind) {}

void MessageEditorDialog::WriteInto(MessageFile file, int n, std::string shownName) {
  // The path is read here because the next line moves the file away.
  if (shownName.empty()) shownName = file.MessagePath();
  target_ = Target{std::move(file), n, std::move(shownName)};
}

std::string MessageEditorDialog::WriteFailedMessage(const std::string& shownName) {
  return platform::Sjis("メッセージを書き込めませんでした：\n") + shownName +
         platform::Sjis("\n入力した内容はそのまま残っています。\nもう一度保存するか、中止してください。");
}

std::string MessageEditorDialog::WriteFailedCaption() { return platform::Sjis("書き込みの失敗"); }

void MessageEditorDialog::OnInitDialog() {
  UpdateData(false);
  // Kept after UpdateData has filled the fields, so that the texts compared later are those first
  // shown.
  rule_.Keep(FieldTexts());
  ui::FitTextBoxWidth(*this, BodyBox(), lineLength, editFont);
  BodyBox().SetText(JoinForDisplay(bodyLines, lineLength));
}

void MessageEditorDialog::OnOK() { End(rule_.Confirm(*this)); }

void MessageEditorDialog::OnCancel() { End(rule_.Cancel(GetUi(), *this)); }

// Any other end leaves the window open.
void MessageEditorDialog::End(ui::EditorEnd end) {
  if (end == ui::EditorEnd::Confirmed) EndDialog(ui::Result::Ok);
  if (end == ui::EditorEnd::Cancelled) EndDialog(ui::Result::Cancel);
}

std::vector<std::string> MessageEditorDialog::FieldTexts() {
  std::vector<std::string> texts;
  for (int id : fieldIds_) texts.push_back(Edit(id).Text());
  return texts;
}

bool MessageEditorDialog::BodyModified() { return BodyBox().Modified(); }

void MessageEditorDialog::WriteMessage(BlockOutput&) const {
  std::fputs("MessageEditorDialog: an editor given a file writes no message\n", stderr);
  std::abort();
}

bool MessageEditorDialog::Save() {
  // Lines taken at an earlier, refused confirmation are replaced, never added to.
  bodyLines = TakeLines(BodyBox().Text(), lineLength);
  // The body lines are taken before this, since a derived Exchange may store them, as
  // MessageEditDialog's does.
  if (!UpdateData(true)) return false;
  if (!CheckBodyLines(GetUi(), bodyLines, BodyKeywords(kind_))) {
    Focus(bodyId_);
    return false;
  }
  // Without a target the checks alone decide, and the caller does the writing.
  return !target_ || Write();
}

bool MessageEditorDialog::Write() {
  // Declined: the editor stays open with what was typed, to cancel or try again.
  const int replaced = target_->n < target_->file.CountBlocks() ? target_->n : -1;
  if (!AcceptRewrite(GetUi(), target_->file, replaced, target_->shownName)) return false;
  // Lets the file call the window's WriteMessage when it needs the block's text; block lives until
  // RewriteBlock has returned.
  EditorBlock block([this](BlockOutput& out) { WriteMessage(out); });
  writeResult_ = target_->file.RewriteBlock(target_->n, &block);
  if (writeResult_ == RewriteResult::Rewritten || writeResult_ == RewriteResult::Created) return true;
  std::string text = WriteFailedMessage(target_->shownName);
  if (std::string why = WhyNotWritten(writeResult_); !why.empty()) text += "\n" + why;
  Message(text, WriteFailedCaption(), ui::Buttons::Ok, ui::Icon::Warning);
  // False keeps what was typed, and target_ stays set for another try.
  return false;
}

}  // namespace tesselin

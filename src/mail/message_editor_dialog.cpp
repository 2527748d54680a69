/*
 * Carries the steps the message editors share: filling the window, detecting changes, saving and
 * closing. OK and Cancel both go through the close rule, and End closes the window only for a
 * confirmed or cancelled result; otherwise it stays open.
 */
#include "mail/message_editor_dialog.h"

#include "ui/text_box_width.h"

namespace tesselin {

MessageEditorDialog::MessageEditorDialog(ui::Services& services, const ui::Layout& layout, std::vector<int> fieldIds, int bodyId)
    : Dialog(services, layout), fieldIds_(std::move(fieldIds)), bodyId_(bodyId) {}

void MessageEditorDialog::OnInitDialog() {
  UpdateData(false);
  // The texts are read from the boxes, so the boxes must be filled first; otherwise the filling
  // itself would look like a change.
  rule_.Keep(FieldTexts());
  ui::FitTextBoxWidth(*this, BodyBox(), lineLength, editFont);
  BodyBox().SetText(JoinForDisplay(bodyLines, lineLength));
}

void MessageEditorDialog::OnOK() { End(rule_.Confirm(*this)); }

void MessageEditorDialog::OnCancel() { End(rule_.Cancel(GetUi(), *this)); }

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

bool MessageEditorDialog::Save() {
  // Lines taken at an earlier, refused confirmation are replaced, never added to.
  bodyLines = TakeLines(BodyBox().Text(), lineLength);
  // The body lines are taken before this call because a window's own exchange checks may look at
  // them.
  if (!UpdateData(true)) return false;
  if (CheckBodyLines(GetUi(), bodyLines)) return true;
  Focus(bodyId_);
  return false;
}

}  // namespace tesselin

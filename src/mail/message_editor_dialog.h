#pragma once
// The base of every message editor window (mail, post, sysop mail and bulletin-board
// message): single-line fields, a body box sized to the line length, and the close rule on
// "保存送信(&X)" and "中止(&C)". Saving takes the body lines as the box shows them, runs the
// window's data exchange with its checks, and refuses a body line that the message file
// would read as a title or a block end.
#include <optional>
#include <string>
#include <vector>

#include "mail/message_text.h"
#include "platform/logical_font.h"
#include "ui/dialog.h"
#include "ui/editor_close_rule.h"

namespace tesselin {

class MessageEditorDialog : public ui::Dialog, private ui::MessageEditor {
 public:
  // fieldIds: the single-line edit boxes the change check compares; bodyId: the body box.
  MessageEditorDialog(ui::Services& services, const ui::Layout& layout, std::vector<int> fieldIds, int bodyId);

  // The body lines: given before opening, taken back when the editor saves.
  BodyLines bodyLines;
  // The line length L and the editing font of the body box.
  int lineLength = 72;
  std::optional<platform::LogicalFont> editFont;

 protected:
  // Gives the fields to the window and keeps them for the change check, then prepares the
  // body box (FitTextBoxWidth) and fills it with the body lines.
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  // The editor's own reason to count as changed; none by default.
  bool OwnChange() override { return false; }

  ui::EditBox& BodyBox() const { return Edit(bodyId_); }

 private:
  std::vector<std::string> FieldTexts() override;
  bool BodyModified() override;
  bool Save() override;
  void End(ui::EditorEnd end);

  ui::EditorCloseRule rule_;
  std::vector<int> fieldIds_;
  int bodyId_;
};

}  // namespace tesselin

#pragma once
// The base of every message editor window (mail, post, sysop mail and bulletin-board
// message): single-line fields, a body box sized to the line length, and the close rule on
// "保存送信(&X)" and "中止(&C)". Saving takes the body lines as the box shows them, runs the
// window's data exchange with its checks, and refuses a body line that the message file
// would read as a title, a block end or one of the kind's fields. Given a file (WriteInto),
// the editor writes its message itself before it closes, so that a failed write is told
// while everything typed is still in the window.
#include <optional>
#include <string>
#include <vector>

#include "messages/message_file.h"
#include "messages/message_text.h"
#include "platform/logical_font.h"
#include "ui/dialog.h"
#include "ui/editor_close_rule.h"

namespace tesselin {

class MessageEditorDialog : public ui::Dialog, private ui::MessageEditor {
 public:
  // fieldIds: the single-line edit boxes the change check compares; bodyId: the body box;
  // kind: which body lines its reader would take as fields.
  MessageEditorDialog(ui::Services& services, const ui::Layout& layout, std::vector<int> fieldIds, int bodyId,
                      MessageKind kind = MessageKind::Plain);

  // The body lines: given before opening, taken back when the editor saves.
  BodyLines bodyLines;
  // The line length L and the editing font of the body box.
  int lineLength = 72;
  std::optional<platform::LogicalFont> editFont;

  // Where the confirmed message goes: block n of the file (replaced, or appended when n is
  // its CountBlocks). When the editor saves, after its checks, it writes the block that
  // WriteMessage gives. Written (Rewritten or Created): it closes confirmed. Anything else:
  // Before the write, a file whose rewrite would cut something (bytes behind a Ctrl-Z,
  // long lines of the replaced block) asks first; declined, the editor stays open.
  // it tells the user that the message could not be written, naming `shownName` (the file's
  // DOS path when empty; HP and PATIO give their area's name, since their file name is made
  // from the password), and stays open with everything typed, to try again or cancel.
  // Without WriteInto the editor only takes its values and its caller writes them.
  void WriteInto(MessageFile file, int n, std::string shownName = {});
  // What the write that closed the editor gave; Failed when there was none.
  RewriteResult WriteResult() const { return writeResult_; }

  // The message shown when a write failed, and its caption.
  static std::string WriteFailedMessage(const std::string& shownName);
  static std::string WriteFailedCaption();

 protected:
  // Gives the fields to the window and keeps them for the change check, then prepares the
  // body box (FitTextBoxWidth) and fills it with the body lines.
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  // The editor's own reason to count as changed; none by default.
  bool OwnChange() override { return false; }
  // Writes the message block the editor's values make, terminator included; called after
  // the values were taken. Every editor given a file must override it.
  virtual void WriteMessage(BlockOutput& out) const;

  ui::EditBox& BodyBox() const { return Edit(bodyId_); }

 private:
  struct Target {
    MessageFile file;
    int n;
    std::string shownName;
  };
  std::vector<std::string> FieldTexts() override;
  bool BodyModified() override;
  bool Save() override;
  bool Write();
  void End(ui::EditorEnd end);

  ui::EditorCloseRule rule_;
  std::vector<int> fieldIds_;
  int bodyId_;
  MessageKind kind_;
  std::optional<Target> target_;
  RewriteResult writeResult_ = RewriteResult::Failed;
};

}  // namespace tesselin

#pragma once
// The message editor (resource 137, "シスオペ／掲示板"): the title and body of one sysop
// mail, bulletin-board message or HP post. The caller reads the message in before and
// names the block it goes to (WriteInto); the editor writes it when it is confirmed.
#include <string>

#include "messages/message_editor_dialog.h"
#include "messages/message_item.h"
#include "script/forum_entry.h"
#include "script/patrol_script.h"

namespace tesselin {

class MessageEditDialog : public MessageEditorDialog {
 public:
  static constexpr int kResource = 137;
  enum Id { kTitle = 1033, kBody = 1031 };

  MessageEditDialog(ui::Services& services, ForumEntry& entry, PatrolScript& script);

  // Given before opening, taken back on OK.
  MessageItem message;
  std::string caption;  // the window caption; empty: the window's own

  static const ui::Layout& Layout();

 protected:
  void OnInitDialog() override;
  void Exchange(ui::DataExchange& dx) override;
  void WriteMessage(BlockOutput& out) const override;
};

}  // namespace tesselin

#pragma once
// The message list (resource 138, "シスオペ／掲示板"): the prepared sysop mail (name +
// ".SYM") or bulletin-board messages (name + ".BUL") of a forum. Every new, changed or
// deleted message is written at once.
#include <string>

#include "messages/message_file.h"
#include "messages/message_item.h"
#include "script/forum_entry.h"
#include "script/patrol_script.h"
#include "ui/dialog.h"

namespace tesselin {

class MessageListDialog : public ui::Dialog {
 public:
  static constexpr int kResource = 138;
  enum Id { kMessages = 1025, kAdd = 1031, kDelete = 1032, kEdit = 1033 };

  // bulletin: the bulletin board; otherwise sysop mail.
  MessageListDialog(ui::Services& services, PatrolScript& script, ForumEntry& entry, bool bulletin);

  static const ui::Layout& Layout();

  void AddMessage();
  void EditMessage();
  void DeleteMessage();

 protected:
  void OnInitDialog() override;

 private:
  ui::ListBox& Messages() const { return List(kMessages); }
  // Opens the editor on message n, which writes the confirmed message; gives what the write
  // did (Failed when nothing was written) and the message as written.
  RewriteResult RunEditor(int n, MessageItem& message);
  void UpdateList(RewriteResult result, int n, const MessageItem* message);
  // The message file, its rewrites tied to what the list shows.
  MessageFile File();
  // Fills the list from the file and remembers what it listed.
  void ListMessages();
  // Tells the user when the file changed since it was listed (a write refused as Changed, or
  // a block to be edited that may not be the one listed) and lists it again; true then.
  bool RelistIfChanged(RewriteResult result);

  PatrolScript& script_;
  ForumEntry& entry_;
  bool bulletin_;
  std::string caption_;
  std::string path_;
  MessageListing listing_;
};

// The message file of a forum: forumDir + name + ".BUL" or ".SYM".
std::string ForumMessagePath(const PatrolScript& script, const ForumEntry& entry, bool bulletin);

}  // namespace tesselin

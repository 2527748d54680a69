#pragma once
// The post editor (resource 140, "発言の編集"): the title, reference and body of one
// meeting-room or PATIO post. The caller reads the post in before and names the block it
// goes to (WriteInto); the editor writes it when it is confirmed.
#include <string>

#include "messages/message_editor_dialog.h"
#include "messages/post_item.h"
#include "script/forum_entry.h"
#include "script/patrol_script.h"

namespace tesselin {

class PostEditDialog : public MessageEditorDialog {
 public:
  static constexpr int kResource = 140;
  enum Id { kRoom = 1036, kTitle = 1033, kReference = 1034, kBody = 1031 };

  PostEditDialog(ui::Services& services, ForumEntry& entry, PatrolScript& script);

  // Given before opening, taken back on OK.
  PostItem post;
  std::string roomText;  // shown above the fields; empty for PATIO
  std::string caption;   // the window caption; empty: the entry's label

  static const ui::Layout& Layout();

 protected:
  void OnInitDialog() override;
  void Exchange(ui::DataExchange& dx) override;
  void WriteMessage(BlockOutput& out) const override;

 private:
  ForumEntry& entry_;
};

}  // namespace tesselin

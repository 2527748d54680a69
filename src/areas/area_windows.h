#pragma once
// The windows of other folders that the PATIO and HP windows open, joined in app/: the
// patrol days dialog and the post editors. An empty member opens nothing.
#include <cstdint>
#include <functional>
#include <string>

#include "messages/message_file.h"
#include "messages/message_item.h"
#include "messages/post_item.h"
#include "script/forum_entry.h"
#include "script/patrol_script.h"
#include "ui/services.h"

namespace tesselin {

// Where an area's post editor writes the confirmed post: block n of the new-post file. A
// failed write is told by the area's name, since the file's name is the password.
struct AreaPostTarget {
  MessageFile file;
  int n = 0;
  std::string areaName;
  std::string caption;  // the editor's window caption
};

struct AreaWindows {
  // The patrol days dialog on a mode and a days text; true on OK, with both taken back.
  std::function<bool(ui::Services&, PatrolScript&, int16_t& mode, std::string& days)> patrolMode;
  // The post editor of a PATIO post (PostEditDialog, without a room) and of an HP post
  // (MessageEditDialog), opened on the post, which it writes to the target when confirmed.
  // Gives what the write did (Failed when nothing was written), with the post as written.
  std::function<RewriteResult(ui::Services&, ForumEntry&, PatrolScript&, const AreaPostTarget&, PostItem&)>
      editPatioPost;
  std::function<RewriteResult(ui::Services&, ForumEntry&, PatrolScript&, const AreaPostTarget&, MessageItem&)>
      editHpPost;
};

}  // namespace tesselin

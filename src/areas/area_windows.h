#pragma once
// The windows of other folders that the PATIO and HP windows open, joined in app/: the
// patrol days dialog and the post editors. An empty member opens nothing.
#include <cstdint>
#include <functional>
#include <string>

#include "mail/message_item.h"
#include "mail/post_item.h"
#include "script/forum_entry.h"
#include "script/patrol_script.h"
#include "ui/services.h"

namespace tesselin {

struct AreaWindows {
  // The patrol days dialog on a mode and a days text; true on OK, with both taken back.
  std::function<bool(ui::Services&, PatrolScript&, int16_t& mode, std::string& days)> patrolMode;
  // The post editor of a PATIO post (PostEditDialog, without a room) and of an HP post
  // (MessageEditDialog), shown with the caption; true when confirmed, with the post taken back.
  std::function<bool(ui::Services&, ForumEntry&, PatrolScript&, const std::string& caption, PostItem&)> editPatioPost;
  std::function<bool(ui::Services&, ForumEntry&, PatrolScript&, const std::string& caption, MessageItem&)> editHpPost;
};

}  // namespace tesselin

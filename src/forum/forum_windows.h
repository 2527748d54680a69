#pragma once
// The windows the forum editor opens on a forum's areas. They live in other folders; the
// program joins them here through this struct. An empty member opens nothing.
#include <functional>

#include "script/forum_entry.h"
#include "script/patrol_script.h"
#include "ui/services.h"

namespace tesselin {

struct ForumWindows {
  // Sysop mail (bulletin false) or bulletin-board messages (bulletin true); MessageListDialog.
  std::function<void(ui::Services&, PatrolScript&, ForumEntry&, bool bulletin)> messages;
  // Meeting-room posts opened on a room; PostListDialog.
  std::function<void(ui::Services&, PatrolScript&, ForumEntry&, int room)> posts;
  // The upload list of the forum; UploadListDialog.
  std::function<void(ui::Services&, PatrolScript&, ForumEntry&)> uploads;
};

}  // namespace tesselin

#pragma once
// The windows the forum editor opens on a forum's areas. They live in other folders; the
// program joins them here through this struct. An empty member opens nothing.
#include <functional>
#include <string>

#include "script/forum_entry.h"
#include "script/patrol_script.h"
#include "ui/services.h"

namespace tesselin {

// What became of the request to show a library's title list.
enum class LibraryWindow {
  NoTitleFile,  // the library has no title file: the forum editor tells the user
  Unreadable,   // the title file could not be read: the user was told
  Shown,        // the window was shown and closed; no download was requested
  Requested,    // the window was shown and at least one download was requested
};

struct ForumWindows {
  // Sysop mail (bulletin false) or bulletin-board messages (bulletin true); MessageListDialog.
  std::function<void(ui::Services&, PatrolScript&, ForumEntry&, bool bulletin)> messages;
  // Meeting-room posts opened on a room; PostListDialog.
  std::function<void(ui::Services&, PatrolScript&, ForumEntry&, int room)> posts;
  // The upload list of the forum; UploadListDialog.
  std::function<void(ui::Services&, PatrolScript&, ForumEntry&)> uploads;
  // The title list of library number, shown with title as caption; requests is the forum's
  // download request text, given and taken back. LibraryDownloadDialog.
  std::function<LibraryWindow(ui::Services&, PatrolScript&, ForumEntry&, long library, const std::string& title,
                              std::string& requests)>
      libraries;
};

}  // namespace tesselin

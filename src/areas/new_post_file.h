#pragma once
// The new-post file of an HP or PATIO entry: the posts Velkarin writes into the area on its
// next patrol. It is patioHpDir + the part of the entry's name after its first colon, blank
// or tab (the password) + ".NEW", so neither its name nor its path is ever shown: windows
// and messages name the area, the part of the name before the separator.
#include <string>

#include "script/forum_entry.h"
#include "script/patrol_script.h"

namespace tesselin {

// The part of the entry's name before its first colon, blank or tab (the whole name when it
// has none).
std::string AreaName(const ForumEntry& entry);
// "[ " + label + " ] --- " + the area name: the caption of the PATIO and HP windows and of
// their post editors.
std::string AreaCaption(const ForumEntry& entry);
// The new-post file's name as DeriveNewPostFile makes it, without touching the entry.
std::string NewPostFileName(const ForumEntry& entry);
std::string NewPostFilePath(const PatrolScript& script, const ForumEntry& entry);

}  // namespace tesselin

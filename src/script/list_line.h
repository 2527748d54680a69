#pragma once
// The text of an entry in the main window's list: a two-part mark, a blank and the label.
#include <string>

#include "script/forum_entry.h"

namespace tesselin {

std::string ListLineText(const ForumEntry& entry);

}  // namespace tesselin

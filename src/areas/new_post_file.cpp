/*
 * Derives the names an HP or PATIO entry goes by from its stored name.
 */
#include "areas/new_post_file.h"

namespace tesselin {

std::string AreaName(const ForumEntry& entry) { return std::string(SplitAreaName(entry.name).area); }

std::string AreaCaption(const ForumEntry& entry) { return "[ " + entry.label + " ] --- " + AreaName(entry); }

std::string NewPostFileName(const ForumEntry& entry) {
  // DeriveNewPostFile leaves its result in annItems, so it runs on a scratch entry holding nothing
  // but the name.
  ForumEntry named;
  named.name = entry.name;
  named.DeriveNewPostFile();
  return named.annItems;
}

std::string NewPostFilePath(const PatrolScript& script, const ForumEntry& entry) {
  return script.patioHpDir + NewPostFileName(entry);
}

}  // namespace tesselin

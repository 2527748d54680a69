/*
 * Sets up drive C, a script and an entry that agree with each other, so that WriteList puts a list
 * file in the folder the script names.
 */
#include "support/forum_world.h"

#include <utility>

#include "platform/codec.h"

namespace tesselin::testing {

ForumWorld::ForumWorld() : ForumWorld("FSTAR", platform::Sjis("星の会議室")) {}

ForumWorld::ForumWorld(std::string name, std::string label) {
  for (const char* dir : {"C:\\V\\FORUM", "C:\\V\\LIST", "C:\\V\\SCAN", "C:\\V\\PATIO", "C:\\V\\MAIL"})
    world.MakeDir(dir);
  // Each path ends in a backslash because names are joined straight on: mesLibDir, "FSTAR", "."
  // and "MES" give C:\V\LIST\FSTAR.MES.
  script.forumDir = "C:\\V\\FORUM\\";
  script.mesLibDir = "C:\\V\\LIST\\";
  script.scanDir = "C:\\V\\SCAN\\";
  script.patioHpDir = "C:\\V\\PATIO\\";
  script.mailDir = "C:\\V\\MAIL\\";
  script.lineLength = 72;
  entry.name = std::move(name);
  entry.label = std::move(label);
}

void ForumWorld::WriteList(std::string_view extension, std::initializer_list<std::string_view> lines) const {
  world.WriteLines(script.mesLibDir + entry.name + "." + std::string(extension), lines);
}

}  // namespace tesselin::testing

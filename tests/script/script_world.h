#pragma once
// A world of files laid out as Velkarin's folders, and a script whose paths point there.
#include "script/patrol_script.h"
#include "support/world.h"

namespace tesselin::testing {

inline constexpr const char* kScriptPath = "\\V\\TEST.DAT";

class ScriptWorld : public World {
 public:
  ScriptWorld() {
    for (const char* dir : {"\\V", "\\V\\SCAN", "\\V\\MAIL", "\\V\\FORUM", "\\V\\PH", "\\V\\ML"}) MakeDir(dir);
  }
  // Sets the ID and the six directories as the environment loader does.
  static void Configure(PatrolScript& script) {
    script.id = "TEST";
    script.scriptDir = "C:\\V\\";
    script.scanDir = "C:\\V\\SCAN\\";
    script.mailDir = "C:\\V\\MAIL\\";
    script.forumDir = "C:\\V\\FORUM\\";
    script.patioHpDir = "C:\\V\\PH\\";
    script.mesLibDir = "C:\\V\\ML\\";
  }
};

}  // namespace tesselin::testing

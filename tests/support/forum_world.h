#pragma once
// The world of an entry's windows: drive C with Velkarin's folders C:\V\FORUM\, LIST\,
// SCAN\, PATIO\ and MAIL\, a script whose paths name them, and the entry. A fixture derives
// from it to have world, script and entry as its own.
#include <initializer_list>
#include <string>
#include <string_view>

#include "script/forum_entry.h"
#include "script/patrol_script.h"
#include "support/world.h"

namespace tesselin::testing {

struct ForumWorld {
  // The forum FSTAR, "星の会議室", unless named otherwise.
  ForumWorld();
  ForumWorld(std::string name, std::string label);

  // Writes the entry's list file C:\V\LIST\NAME.EXT ("MES": the rooms, "LIB": the
  // libraries), CR LF after each line.
  void WriteList(std::string_view extension, std::initializer_list<std::string_view> lines) const;

  World world;
  PatrolScript script;
  ForumEntry entry;
};

}  // namespace tesselin::testing

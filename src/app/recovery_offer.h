#pragma once
// What the program does with a recovery file it finds when it loads a script: the window
// offers it (restore, look at the differences, discard); the commands name it and leave it.
#include <cstdio>
#include <string_view>

#include "script/patrol_script.h"
#include "ui/services.h"

namespace tesselin {

enum class RecoveryOutcome {
  None,       // no recovery file, or one that holds what the script loads to (removed)
  Restored,   // the model comes from it now and counts as changed
  Discarded,  // removed at the user's word
  SetAside,   // damaged, or no choice could be asked: moved aside, never loaded
};

// After the script was loaded, before the main window is used: when the script's recovery
// file differs from what the script loads to, the user is told when it was written and how
// many entries differ, and chooses.
RecoveryOutcome OfferRecovery(PatrolScript& script, ui::Services& services);

// For the commands: names the script's recovery file on err when there is one; it is
// never used here.
void NameRecoveryFile(const PatrolScript& script, std::FILE* err);

// How two script texts as a save writes them differ: the entries (blocks from one
// "*-------" line to the next) changed, added or removed, and whether lines outside the
// entries differ too.
struct ScriptDifference {
  size_t entries = 0;
  bool otherLines = false;
};
ScriptDifference CompareScripts(std::string_view oldBytes, std::string_view newBytes);

}  // namespace tesselin

#pragma once
// What a save would write otherwise than the script file holds it, beyond the program's own
// layout: the lines the reader drops, lines read as several pieces, a piece that starts an
// entry or ends the body, the bytes after a Ctrl-Z. The command-line check and the window
// tell the user the same findings.
#include <string>
#include <vector>

#include "script/patrol_script.h"

namespace tesselin {

struct LoadReport {
  std::vector<DroppedLine> dropped;
  std::vector<ChangedLine> changes;

  bool Empty() const { return dropped.empty() && changes.empty(); }
  size_t Count() const { return dropped.size() + changes.size(); }
};

// One finding, for a list in line order: a dropped line or a changed one.
struct LoadFinding {
  long lineNumber;
  const DroppedLine* dropped;  // one of the two is set
  const ChangedLine* changed;
};

// Reads the script as PatrolScript::Load does, with report emptied and filled.
bool LoadReporting(PatrolScript& script, LoadReport& report);

// The findings of the report in line order (a line's drops before its changes).
std::vector<LoadFinding> FindingsInLineOrder(const LoadReport& report);

}  // namespace tesselin

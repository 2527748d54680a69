#pragma once
// What the area windows say when a file they were to read cannot be read, or one they were
// to write was not written.
#include <string>

#include "messages/message_file.h"
#include "ui/ui.h"

namespace tesselin {

// "<path> が読めません".
void TellNotRead(ui::Ui& ui, const std::string& path, const std::string& caption);
// A rewrite that wrote the file.
inline bool Written(RewriteResult result) {
  return result == RewriteResult::Rewritten || result == RewriteResult::Created;
}
// Why a rewrite that gave `result` wrote nothing, as a line for the user: for Refused
// (LastFileError, read at once after the rewrite) read-only, not a regular file or busy; for
// Changed changed by another program. Empty when there is nothing more to say.
std::string WhyNotWritten(RewriteResult result);
// Tells the user that the file was not written and why (a rewrite that gave Refused or
// Changed; the list windows' deletions). Changed says that the file changed since the list
// was read (also before an edit, when the block listed may not be the one in the file) and
// that the list is read again.
std::string NotWrittenText(const std::string& shownName, RewriteResult result);
void TellNotWritten(ui::Ui& ui, const std::string& shownName, RewriteResult result, const std::string& caption);
// Moves an earlier version's "TESSELIN.WRK" out of the way in the folder of the path
// (SetAsideOldWorkFile) and tells the user where it went.
void SetAsideOldWorkFile(ui::Ui& ui, const std::string& pathInFolder, const std::string& caption);

}  // namespace tesselin

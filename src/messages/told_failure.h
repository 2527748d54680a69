#pragma once
// What the area windows say when a file they were to read cannot be read.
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

}  // namespace tesselin

#pragma once
// File copy for attachments and uploads into the forum folder, expanding an LZ-compressed
// source on the way. It never replaces a file the program prepares for sending, asks before
// it replaces any other file, and tells its failures, through the copying window's message
// boxes.
#include <string>
#include <string_view>

#include "ui/ui.h"

namespace tesselin {

enum class CopyResult {
  Copied,  // the target holds the source now (also when both are one file: nothing copied)
  Kept,    // nothing was copied and the caller's field stays as it was: the user kept the
           // existing target, or the target is one of the refused files
  Failed,  // the copy failed and the user has been told; the old target, if any, is intact
};

// Copies source to destination. Paths are compared without regard to letter case.
// - Both naming one file: nothing is copied, Copied.
// - The destination is the work file of earlier versions, "TESSELIN.WRK", or a prepared
//   file of the entry `entryName` (NAME.SYM, NAME.BUL, NAME.UPL, NAME.OLD, NAME.Mnn):
//   refused with a message, Kept.
// - Another existing file: the user is asked whether to replace it; No gives Kept.
CopyResult CopyFile(std::string_view source, std::string_view destination, std::string_view entryName,
                    const ui::MessageFunction& message);

// True when the destination's file name is one that CopyFile refuses for the entry.
bool IsRefusedCopyTarget(std::string_view destination, std::string_view entryName);

// Its messages (Shift-JIS).
std::string CopyCaption();
std::string ReplaceQuestion(std::string_view destination);
std::string RefusedTargetMessage(std::string_view destination);

}  // namespace tesselin

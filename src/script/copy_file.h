#pragma once
// File copy for attachments and uploads, expanding an LZ-compressed source on the way;
// reports its failures in message boxes.
#include <string_view>

#include "ui/ui.h"

namespace tesselin {

// Copying a file onto itself copies nothing and succeeds.
bool CopyFile(std::string_view source, std::string_view destination, ui::Ui& ui);

}  // namespace tesselin

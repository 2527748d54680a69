#pragma once
// The message that tells, once after a script loaded in the window, what a save would write
// otherwise than the file holds it.
#include <string>

#include "script/load_report.h"
#include "ui/ui.h"

namespace tesselin {

// The most findings the message lists; the rest are counted.
inline constexpr size_t kLoadReportListed = 12;

// The message (Shift-JIS), empty when the report has nothing to tell.
std::string LoadReportText(const PatrolScript& script, const LoadReport& report);

// Shows the message, if any. Nothing is written: the script is saved only when the user
// leaves with "保存終了". When a Ctrl-Z hides bytes, the message asks whether to use the
// script all the same: false when the user answered No.
bool ShowLoadReport(const PatrolScript& script, const LoadReport& report, ui::Ui& ui);

}  // namespace tesselin

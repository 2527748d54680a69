#pragma once
// The main window's entry list: one line per patrol entry, in entry order, so that a list
// index is an entry index.
#include "script/forum_entry.h"
#include "script/patrol_script.h"
#include "ui/controls.h"

namespace tesselin {

// Inserts the entry's list line at index; returns its position.
int ListLine(ui::ListBox& list, int index, const ForumEntry& entry);
// Replaces item index by the entry's list line and selects it.
void RefreshListLine(ui::ListBox& list, int index, const ForumEntry& entry);
// One line for each entry of the script, then item 0 selected.
void FillList(ui::ListBox& list, const PatrolScript& script);

}  // namespace tesselin

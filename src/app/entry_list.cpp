/*
 * Writes entries into the list as text lines; the script is read, never changed.
 */
#include "app/entry_list.h"

#include <string>

#include "script/list_line.h"

namespace tesselin {

int ListLine(ui::ListBox& list, int index, const ForumEntry& entry) { return list.Insert(index, ListLineText(entry)); }

void RefreshListLine(ui::ListBox& list, int index, const ForumEntry& entry) {
  // The new line takes the index just freed, so later items keep their positions.
  list.Remove(index);
  list.SetCurrent(ListLine(list, index, entry));
}

void FillList(ui::ListBox& list, const PatrolScript& script) {
  list.SetItems(script.EntryCount(), [&script](size_t i) { return ListLineText(*script.EntryAt(i)); });
  list.SetCurrent(list.Count() > 0 ? 0 : -1);
}

}  // namespace tesselin

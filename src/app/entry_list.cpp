#include "app/entry_list.h"

#include "script/list_line.h"

namespace tesselin {

int ListLine(ui::ListBox& list, int index, const ForumEntry& entry) {
  return list.Insert(index, ListLineText(entry));
}

void RefreshListLine(ui::ListBox& list, int index, const ForumEntry& entry) {
  list.Remove(index);
  list.SetCurrent(ListLine(list, index, entry));
}

void FillList(ui::ListBox& list, const PatrolScript& script) {
  list.Clear();
  for (size_t i = 0; i < script.EntryCount(); ++i) ListLine(list, static_cast<int>(i), *script.EntryAt(i));
  list.SetCurrent(list.Count() > 0 ? 0 : -1);
}

}  // namespace tesselin

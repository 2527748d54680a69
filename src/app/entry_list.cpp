#include "app/entry_list.h"

#include <string>
#include <vector>

#include "script/list_line.h"

namespace tesselin {

int ListLine(ui::ListBox& list, int index, const ForumEntry& entry) { return list.Insert(index, ListLineText(entry)); }

void RefreshListLine(ui::ListBox& list, int index, const ForumEntry& entry) {
  list.Remove(index);
  list.SetCurrent(ListLine(list, index, entry));
}

void FillList(ui::ListBox& list, const PatrolScript& script) {
  std::vector<std::string> lines;
  lines.reserve(script.EntryCount());
  for (size_t i = 0; i < script.EntryCount(); ++i) lines.push_back(ListLineText(*script.EntryAt(i)));
  list.SetItems(std::move(lines));
  list.SetCurrent(list.Count() > 0 ? 0 : -1);
}

}  // namespace tesselin

/*
 * Brings a list box and its selection in line with what a rewrite did to the file.
 */
#include "messages/list_after_rewrite.h"

#include <algorithm>

namespace tesselin {

void UpdateListAfterRewrite(ui::ListBox& list, RewriteResult result, int n, const std::string* text,
                            AfterDeletion rule) {
  if (result == RewriteResult::Created && text) {
    list.Insert(0, *text);
    list.SetCurrent(0);
    return;
  }
  if (result != RewriteResult::Rewritten || n < 0) return;
  if (n < list.Count()) list.Remove(n);
  if (text) {
    list.SetCurrent(list.Insert(std::min(n, list.Count()), *text));
    return;
  }
  int at = rule == AfterDeletion::Previous ? std::max(n - 1, 0) : n;
  // If n was 5 and five items are left, Next gives 5, cut to 4; an empty list gets -1.
  list.SetCurrent(list.Count() == 0 ? -1 : std::min(at, list.Count() - 1));
}

}  // namespace tesselin

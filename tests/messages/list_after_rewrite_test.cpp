/*
 * Checks how a list box is brought into line with a message file after a rewrite, by running one
 * table of cases through a real ListBox. Each case fills the list, selects an item, applies the
 * result of the rewrite and compares the items and the selection with what is expected. The result
 * decides whether anything changes, and the presence of a text tells a written item from a deleted
 * one.
 */
#include "messages/list_after_rewrite.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "support/list_items.h"
#include "support/scripted_ui.h"
#include "ui/dialog.h"

namespace tesselin {
namespace {

using testing::ListItems;
using testing::ScriptedServices;

constexpr int kList = 10;
const ui::Layout kLayout{900, "LIST", 100, 100, {{ui::Kind::ListBox, kList, "", {4, 4, 60, 60}}}};

struct Case {
  const char* what;
  std::vector<std::string> before;
  int current;  // the selected item before the rewrite
  RewriteResult result;
  // The index of the item written or deleted, counted from zero. It may lie past the end, which
  // appends: 5 in a list of one puts the item at 1.
  int n;
  // No value means that the item was deleted, or with Created that there is nothing to list.
  std::optional<std::string> text;
  AfterDeletion rule;
  std::vector<std::string> after;
  int currentAfter;
};

TEST(UpdateListAfterRewrite, ShowsTheItemWrittenOrTheOneTheRuleChoosesAfterADeletion) {
  using R = RewriteResult;
  using D = AfterDeletion;
  // After a deletion the choice stays within what is left: removing item 2 of three selects 1
  // under either rule, removing item 0 under Previous selects the new 0, and an emptied list has
  // no selection, -1. Created ignores n and inserts at the front.
  const Case cases[] = {
      {"the first item creates the file", {}, -1, R::Created, 0, "NEW", D::Previous, {"NEW"}, 0},
      {"a file made anew lists its item first", {"A", "B"}, 1, R::Created, 2, "NEW", D::Previous, {"NEW", "A", "B"}, 0},
      {"nothing to list without a text", {"A"}, 0, R::Created, 0, std::nullopt, D::Previous, {"A"}, 0},
      {"an edited item keeps its place", {"A", "B", "C"}, 1, R::Rewritten, 1, "NEW", D::Previous, {"A", "NEW", "C"}, 1},
      {"an appended item comes last", {"A", "B"}, 0, R::Rewritten, 2, "NEW", D::Next, {"A", "B", "NEW"}, 2},
      {"an item beyond the list is appended", {"A"}, 0, R::Rewritten, 5, "NEW", D::Previous, {"A", "NEW"}, 1},
      {"deleted: the one before", {"A", "B", "C"}, 2, R::Rewritten, 2, std::nullopt, D::Previous, {"A", "B"}, 1},
      {"deleted first: the new first", {"A", "B", "C"}, 0, R::Rewritten, 0, std::nullopt, D::Previous, {"B", "C"}, 0},
      {"deleted: the one after", {"A", "B", "C"}, 1, R::Rewritten, 1, std::nullopt, D::Next, {"A", "C"}, 1},
      {"deleted last: the new last", {"A", "B", "C"}, 2, R::Rewritten, 2, std::nullopt, D::Next, {"A", "B"}, 1},
      {"deleted the only one", {"A"}, 0, R::Rewritten, 0, std::nullopt, D::Previous, {}, -1},
      {"deleted the only one, next", {"A"}, 0, R::Rewritten, 0, std::nullopt, D::Next, {}, -1},
      {"a failed write changes nothing", {"A", "B"}, 1, R::Failed, 1, "NEW", D::Previous, {"A", "B"}, 1},
      {"a file error changes nothing", {"A", "B"}, 1, R::FileError, 1, std::nullopt, D::Previous, {"A", "B"}, 1},
      {"n of -1 names no item", {"A", "B"}, 1, R::Rewritten, -1, "NEW", D::Previous, {"A", "B"}, 1},
  };
  for (const Case& c : cases) {
    ScriptedServices services;
    ui::Dialog dialog(services, kLayout);
    ui::ListBox& list = dialog.List(kList);
    // Inserting at -1 appends, so the items keep the order of the table.
    for (const std::string& item : c.before) list.Insert(-1, item);
    list.SetCurrent(c.current);
    UpdateListAfterRewrite(list, c.result, c.n, c.text ? &*c.text : nullptr, c.rule);
    EXPECT_EQ(ListItems(list), c.after) << c.what;
    EXPECT_EQ(list.Current(), c.currentAfter) << c.what;
    // The count is checked besides the index, so that an old selection left standing next to the
    // new one would be noticed.
    EXPECT_EQ(list.SelectedCount(), c.currentAfter < 0 ? 0 : 1) << c.what;
  }
}

}  // namespace
}  // namespace tesselin

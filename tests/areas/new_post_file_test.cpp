/*
 * Splits an entry's name at its first colon, space or tab into an area and a file name, and checks
 * the caption and the path built from the two parts.
 */
#include "areas/new_post_file.h"

#include <gtest/gtest.h>

#include "support/scripted_ui.h"

namespace tesselin {
namespace {

using testing::Sjis;

// A name without a separator is all area, so PNIJI gives the bare ".NEW"; later separators stay in
// the file name, as in "B:C.NEW".
TEST(NewPostFileTest, TheAreaIsNamedAndThePasswordMakesTheFile) {
  PatrolScript script;
  script.patioHpDir = "C:\\V\\PATIO\\";
  const struct {
    const char* name;
    const char* area;
    const char* file;
  } cases[] = {
      {"HSORA:KUMO7", "HSORA", "KUMO7.NEW"},
      {"HSORA KUMO7", "HSORA", "KUMO7.NEW"},
      {"HSORA\tKUMO7", "HSORA", "KUMO7.NEW"},
      {"PNIJI", "PNIJI", ".NEW"},
      {"A:B:C", "A", "B:C.NEW"},
  };
  for (const auto& c : cases) {
    ForumEntry entry;
    entry.name = c.name;
    entry.label = Sjis("そらの庭");
    EXPECT_EQ(AreaName(entry), c.area);
    EXPECT_EQ(AreaCaption(entry), Sjis("[ そらの庭 ] --- ") + c.area);
    EXPECT_EQ(NewPostFilePath(script, entry), std::string("C:\\V\\PATIO\\") + c.file);
    EXPECT_TRUE(entry.annItems.empty());  // the entry is left as it is
  }
}

}  // namespace
}  // namespace tesselin

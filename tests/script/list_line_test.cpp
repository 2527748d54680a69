#include "script/list_line.h"

#include <gtest/gtest.h>

namespace tesselin {
namespace {

TEST(ListLineText, MarksTheStateOfEachEntry) {
  const std::string done = "\x8D\xCF", notYet = "\x96\xA2", paused = "\x81\x7E", patrolled = "\x81\x9B";
  const std::string mailUnseen = "\x96\xA2\x81\x48";  // 未？
  struct Case {
    bool mail;
    int16_t changed, annOn, mode;
    std::string text;
  } cases[] = {
      {false, 1, 0, kPatrolPaused, done + paused + " LABEL"},
      {false, 0, 0, kPatrolDaily, notYet + patrolled + " LABEL"},
      {false, 0, 1, kPatrolWeekDays, notYet + patrolled + " LABEL"},
      {true, 1, 0, kPatrolPaused, mailUnseen + " LABEL"},
      {true, 0, 1, kPatrolPaused, done + paused + " LABEL"},
      {true, 0, 1, kPatrolOnce, done + patrolled + " LABEL"},
  };
  for (const Case& c : cases) {
    ForumEntry entry;
    entry.isMail = c.mail;
    entry.changed = c.changed;
    entry.annOn = c.annOn;
    entry.patrolMode = c.mode;
    entry.label = "LABEL";
    EXPECT_EQ(ListLineText(entry), c.text);
  }
}

}  // namespace
}  // namespace tesselin

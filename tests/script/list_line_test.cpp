/*
 * Checks the marks that ListLineText puts before an entry's label: done or not yet, then paused or
 * patrolled.
 */
#include "script/list_line.h"

#include <gtest/gtest.h>

#include "platform/codec.h"

namespace tesselin {
namespace {

using platform::Sjis;

TEST(ListLineText, MarksTheStateOfEachEntry) {
  const std::string done = Sjis("済"), notYet = Sjis("未"), paused = Sjis("×"), patrolled = Sjis("○");
  const std::string mailUnseen = Sjis("未？");
  struct Case {
    bool mail;
    // The changed flag decides "done" for ordinary entries, annOn for mail. A mail entry without
    // annOn shows the unseen mark alone, with no patrol mark even when paused.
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

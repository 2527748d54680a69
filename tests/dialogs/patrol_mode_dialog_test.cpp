/*
 * Checks how the patrol mode window turns a mode number into a radio button and a text of Japanese
 * day characters into check boxes, and how it turns them back. Values go in through mode and
 * daysText, a callback acts as the user, and the same two fields are read after closing.
 */
#include "dialogs/patrol_mode_dialog.h"

#include <gtest/gtest.h>

#include "support/scripted_ui.h"

namespace tesselin {
namespace {

using testing::ScriptedServices;
using testing::Sjis;

using enum PatrolModeDialog::Id;
// The day boxes have consecutive ids from Monday to Sunday, which the loop below relies on.
constexpr int kWednesday = kMonday + 2, kFriday = kMonday + 4, kSunday = kMonday + 6;

struct Outcome {
  bool ok;
  int16_t mode;
  std::string days;
};

// Returns the fields after Cancel too, so a test can see what the dialog left in them.
Outcome Play(int16_t mode, const std::string& days, std::function<void(PatrolModeDialog&)> play) {
  ScriptedServices ui;
  PatrolModeDialog dialog(ui);
  dialog.mode = mode;
  dialog.daysText = days;
  bool ok = ui.Play<PatrolModeDialog>(dialog, play) == ui::Result::Ok;
  return {ok, dialog.mode, dialog.daysText};
}

TEST(PatrolModeDialogTest, OpensWithTheModeAndTheDaysOfTheText) {
  ScriptedServices ui;
  PatrolModeDialog dialog(ui);
  dialog.mode = 3;
  // The ":3" behind the days is accepted on opening but not given back.
  dialog.daysText = Sjis("月水:3");
  ui.Play<PatrolModeDialog>(dialog, [](PatrolModeDialog& d) {
    EXPECT_TRUE(d.Radio(kPatrol).Checked());
    EXPECT_FALSE(d.Radio(kOnce).Checked());
    for (int id = kMonday; id <= kSunday; ++id)
      EXPECT_EQ(d.Check(id).Checked(), id == kMonday || id == kWednesday) << id;
    d.PressReturn();
  });
  EXPECT_EQ(dialog.mode, 3);
  EXPECT_EQ(dialog.daysText, Sjis("月水"));
}

TEST(PatrolModeDialogTest, TheDaysComeBackInWeekOrderForEveryMode) {
  // Each row starts with 月 in the text. In the second, Monday is cleared, then Sunday and Monday
  // are checked: the days come back as 月日, and mode 0 has become 3 without a click on a radio
  // button.
  const struct {
    int16_t mode;
    std::vector<int> clicks;
    int16_t wantMode;
    const char* wantDays;
  } cases[] = {
      {0, {}, 0, ""},
      {0, {kSunday, kMonday}, 3, "月日"},
      {1, {kPaused, kFriday}, 2, "金"},
      {0, {kOnce, kWednesday}, 1, "水"},
      {3, {kPatrol}, 3, "月"},  // the days of the text stay checked
      {7, {}, 7, "月"},         // an unknown mode marks nothing and stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wantDays);
    Outcome r = Play(c.mode, Sjis("月"), [&](PatrolModeDialog& d) {
      if (c.mode == 7) {
        EXPECT_FALSE(d.Radio(kPatrol).Checked() || d.Radio(kOnce).Checked() || d.Radio(kPaused).Checked());
      }
      if (c.mode != 3 && c.mode != 7) d.Click(kMonday);  // clears the Monday of the text
      for (int id : c.clicks) d.Click(id);
      d.Click(ui::kIdOk);
    });
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.mode, c.wantMode);
    EXPECT_EQ(r.days, Sjis(c.wantDays));
  }
}

TEST(PatrolModeDialogTest, CancelKeepsTheCallersValues) {
  // The unary plus turns both lambdas into plain function pointers, so that the list has one
  // element type.
  for (auto leave :
       {+[](PatrolModeDialog& d) { d.Click(ui::kIdCancel); }, +[](PatrolModeDialog& d) { d.PressEscape(); }}) {
    Outcome r = Play(2, Sjis("金"), [leave](PatrolModeDialog& d) {
      d.Click(kPatrol);
      d.Click(kMonday);
      leave(d);
    });
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.days, Sjis("金"));
  }
}

TEST(PatrolModeDialogTest, ADayIsFoundOnlyAsAWholeCharacter) {
  // 褐察 is 8A 8C 8E 40: the bytes 8C 8E of 月 span the two characters.
  const std::string text = Sjis("褐察");
  Outcome r = Play(0, text, [](PatrolModeDialog& d) {
    EXPECT_FALSE(d.Check(kMonday).Checked());
    d.Click(ui::kIdOk);
  });
  // Text without a whole day character is not handed back; the days come from the boxes.
  EXPECT_EQ(r.days, "");
}

}  // namespace
}  // namespace tesselin

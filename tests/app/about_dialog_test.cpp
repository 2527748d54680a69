/*
 * Drives the About dialog through scripted services, without a real window. A test queues the
 * message or font dialog it expects before the step that brings it up, plays the user inside Play,
 * and then checks what was left in the dialog, the script and the settings.
 */
#include "app/about_dialog.h"

#include <gtest/gtest.h>

#include "script/patrol_script.h"
#include "settings/settings.h"
#include "support/scripted_ui.h"
#include "support/world.h"

namespace tesselin {
namespace {

using testing::ScriptedServices;
using testing::Sjis;

using enum AboutDialog::Id;

// Members are built in this order and destroyed in reverse, so world_ exists before the services
// and the script and outlives them.
class AboutDialogTest : public ::testing::Test {
 protected:
  testing::World world_;
  ScriptedServices ui_;
  PatrolScript script_;
};

TEST_F(AboutDialogTest, TheLineLengthIsAnIntegerFromOneTo99) {
  // 0 and 100 lie just outside the range and 1 and 99 on its ends. For refused input, result is
  // the starting 72.
  const struct {
    const char* typed;
    const char* message;  // nullptr: accepted
    int result;
  } cases[] = {
      {"0", "1 から 99 迄の整数を入力してください。", 72},
      {"100", "1 から 99 迄の整数を入力してください。", 72},
      {"abc", "整数を入力してください。", 72},
      {"1", nullptr, 1},
      {"99", nullptr, 99},
      {"64", nullptr, 64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Each case gets its own services, so an expectation queued for one cannot carry over to the
    // next.
    ScriptedServices ui;
    if (c.message) ui.ExpectMessage(Sjis(c.message), "TESSELIN", ui::Buttons::Ok, ui::Answer::Ok);
    AboutDialog dialog(ui, script_, 72);
    ui.Play<AboutDialog>(dialog, [&](AboutDialog& d) {
      EXPECT_EQ(d.Edit(kLineLength).Text(), "72");
      d.Type(kLineLength, c.typed);
      d.PressReturn();
      EXPECT_EQ(d.Ended(), c.message == nullptr);
      // A refused value leaves the dialog open with the focus in the field, so Escape has to end
      // it; an accepted one has already ended it on Return.
      if (!d.Ended()) {
        EXPECT_EQ(d.FocusedId(), kLineLength);
        d.PressEscape();
      }
    });
    EXPECT_EQ(dialog.lineLength, c.result);
  }
}

TEST_F(AboutDialogTest, EscapeKeepsTheLineLength) {
  AboutDialog dialog(ui_, script_, 72);
  EXPECT_EQ(ui_.Play<AboutDialog>(dialog,
                                  [](AboutDialog& d) {
                                    d.Type(kLineLength, "50");
                                    d.PressEscape();
                                  }),
            ui::Result::Cancel);
  EXPECT_EQ(dialog.lineLength, 72);
}

TEST_F(AboutDialogTest, AChosenFontIsStoredAndUsedAtOnce) {
  // The callback stands in for the font dialog: it checks the font it is initialised with, edits
  // it in place and returns true for a confirmed choice.
  ui_.ExpectFont([](platform::LogicalFont& font) {
    EXPECT_EQ(font.face, "TERMINAL") << "the default, as the settings hold none";
    EXPECT_EQ(font.height, -14);
    EXPECT_EQ(font.charset, 128);
    font.face = Sjis("ＭＳ 明朝");
    font.weight = 700;
    return true;
  });
  AboutDialog dialog(ui_, script_, 72);
  ui_.Play<AboutDialog>(dialog, [](AboutDialog& d) {
    d.Click(kFontButton);
    d.PressEscape();  // the font stays chosen however the window closes
  });
  // The new face and weight 700 are stored together with the height -14 and charset 128 that the
  // callback left alone.
  EXPECT_EQ(GetSettingString(settings::kEdit, settings::kFont, ""), Sjis("ＭＳ 明朝") + ",-14,0,0,0,700,0,0,0,128");
  EXPECT_EQ(script_.editFont.face, Sjis("ＭＳ 明朝"));
  EXPECT_EQ(script_.editFont.weight, 700);
}

TEST_F(AboutDialogTest, AFontThatCannotBeStoredIsToldAndStillUsed) {
  // Must come before the click, because choosing the font is what tries to write the setting.
  world_.BlockSettings();
  ui_.ExpectFont([](platform::LogicalFont& font) {
    font.weight = 700;
    return true;
  });
  AboutDialog dialog(ui_, script_, 72);
  ui_.Play<AboutDialog>(dialog, [&](AboutDialog& d) {
    ui_.ExpectMessage(SettingsNotWrittenMessage(), "TESSELIN", ui::Buttons::Ok, ui::Answer::Ok);
    d.Click(kFontButton);
    EXPECT_FALSE(d.Ended());
    d.PressEscape();
  });
  EXPECT_EQ(script_.editFont.weight, 700);
}

TEST_F(AboutDialogTest, CancellingTheFontDialogWritesNothing) {
  ui_.ExpectFont([](platform::LogicalFont& font) {
    // Changing the font and then returning false catches a dialog that takes over the font without
    // looking at the result.
    font.weight = 700;
    return false;
  });
  script_.editFont.face = "KEPT";
  AboutDialog dialog(ui_, script_, 72);
  ui_.Play<AboutDialog>(dialog, [](AboutDialog& d) {
    d.Click(kFontButton);
    // Closing with Return rather than Escape shows that OK does not store the cancelled font
    // either.
    d.PressReturn();
  });
  // Getting the fallback back shows that no font entry was written.
  EXPECT_EQ(GetSettingString(settings::kEdit, settings::kFont, "MISSING"), "MISSING");
  EXPECT_EQ(script_.editFont.face, "KEPT");
}

TEST_F(AboutDialogTest, AnEmptyStoredFontStartsFromTheDefault) {
  // Here the entry exists but is empty, while the earlier font test has none; both must start from
  // the default.
  WriteSettingString(settings::kEdit, settings::kFont, "");
  ui_.ExpectFont([](platform::LogicalFont& font) {
    EXPECT_EQ(font.face, "TERMINAL");
    EXPECT_EQ(font.weight, 400);
    return false;
  });
  AboutDialog dialog(ui_, script_, 72);
  ui_.Play<AboutDialog>(dialog, [](AboutDialog& d) {
    d.Click(kFontButton);
    d.PressEscape();
  });
}

}  // namespace
}  // namespace tesselin

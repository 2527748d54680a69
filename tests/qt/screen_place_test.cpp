// Stored window positions against the screens there are now.
#include "qt/screen_place.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>

#include "app/main_dialog.h"
#include "qt_test_support.h"
#include "settings/settings.h"
#include "support/world.h"

namespace tesselin::qt {
namespace {
using testing::WhenModalOpens;

TEST(PlaceOnScreensTest, AWindowOffEveryScreenGoesOntoTheNearestOne) {
  // Two screens side by side; the right one lower and smaller.
  const QList<QRect> screens = {QRect(0, 0, 1920, 1080), QRect(1920, 200, 1280, 800)};
  // At this size {-400, 50} leaves 100 pixels of the width on the screen and stays, while {-480,
  // 50} leaves only 20 and is moved to the edge.
  const QSize size(500, 400);
  const struct {
    const char* what;
    QPoint at;
    QPoint placed;
  } cases[] = {
      {"wholly on the left screen", {100, 100}, {100, 100}},
      {"wholly on the right screen", {2000, 300}, {2000, 300}},
      {"across both screens", {1700, 300}, {1700, 300}},
      {"partly off, enough shown", {-400, 50}, {-400, 50}},
      {"a sliver shown: not enough to take hold of", {-480, 50}, {0, 50}},
      {"far left", {-5000, 300}, {0, 300}},
      {"above the left screen", {300, -2000}, {300, 0}},
      {"far right, beside the right screen", {9000, 500}, {3200 - 500, 500}},
      {"below the right screen, off its corner", {3500, 1500}, {3200 - 500, 1000 - 400}},
      {"above the right screen, nearer to it", {2500, -300}, {2500, 200}},
      {"in the gap under the left screen's edge", {1500, 1200}, {1420, 680}},
  };
  // A moved window ends up wholly on the nearest screen and moves no further than needed. From
  // {9000, 500} it goes to x = 1920 + 1280 - 500 = 2700 and keeps y = 500, as 500 + 400 is still
  // above the lower edge at 1000.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PlaceOnScreens(QRect(c.at, size), screens), c.placed);
  }
}

TEST(PlaceOnScreensTest, AWindowLargerThanTheScreenShowsItsTopLeftCorner) {
  const QList<QRect> screens = {QRect(0, 0, 640, 480)};
  // Lining up the far edges would give 640 - 800 = -160 and hide the title bar's start, so the top
  // left corner wins.
  EXPECT_EQ(PlaceOnScreens(QRect(-3000, 2000, 800, 600), screens), QPoint(0, 0));
  EXPECT_EQ(PlaceOnScreens(QRect(-3000, 2000, 800, 600), {}), QPoint(-3000, 2000)) << "no screens: no change";
}

// The main window placed from the settings: a negative position as it was stored, one off
// every screen on the screen.
TEST(PlaceOnScreensTest, TheMainWindowTakesItsStoredPositionOnlyWhereItCanBeSeen) {
  // The cases are reckoned from the real screen's free area, so they hold whatever its size and
  // origin.
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const struct {
    int left, top;
    QPoint shown;
  } cases[] = {
      {area.left() - 40, area.top() + 30, {area.left() - 40, area.top() + 30}},
      {area.left() - 5000, area.top() - 4000, area.topLeft()},
  };
  for (const auto& c : cases) {
    // A new world for each case, so that the position stored by the one before is not read again.
    tesselin::testing::World world;
    WriteSettingInt(settings::kWindow, settings::kSet, 1);
    WriteSettingInt(settings::kWindow, settings::kLeft, c.left);
    WriteSettingInt(settings::kWindow, settings::kTop, c.top);
    testing::QtServices ui;
    PatrolScript script;
    MainDialog dialog(ui, script, MainWindows{}, Environment{});
    WhenModalOpens([&](QWidget* w) {
      EXPECT_EQ(w->frameGeometry().topLeft(), c.shown) << c.left << "," << c.top;
      dialog.Click(ui::kIdCancel);
    });
    ui.RunModal(dialog);
    // Cancel stores the position too. The signed reader is needed for the first case, whose left
    // edge can be negative; in the second the corrected place is stored, not the far one.
    EXPECT_EQ(GetSignedSettingInt(settings::kWindow, settings::kLeft, 1), c.shown.x()) << "kept as it stands";
    EXPECT_EQ(GetSignedSettingInt(settings::kWindow, settings::kTop, 1), c.shown.y());
  }
}

}  // namespace
}  // namespace tesselin::qt

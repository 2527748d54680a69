/*
 * Keeps a window reachable when its remembered or wanted position may lie off the screens. A frame
 * that shows enough on one screen stays put; otherwise it is moved into the nearest one.
 */
#include "qt/screen_place.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <limits>

namespace tesselin::qt {
namespace {

bool ShowsEnough(const QRect& frame, const QRect& screen) {
  QRect shown = frame.intersected(screen);
  // A frame smaller than the grip must show whole; the last test rejects an empty frame, which
  // would pass the others.
  return shown.width() >= std::min(kVisibleGrip, frame.width()) &&
         shown.height() >= std::min(kVisibleGrip, frame.height()) && !shown.isEmpty();
}

// How far apart two rectangles are (0 when they meet), squared.
long long SquaredGap(const QRect& a, const QRect& b) {
  long long dx = std::max({0, b.left() - a.right(), a.left() - b.right()});
  long long dy = std::max({0, b.top() - a.bottom(), a.top() - b.bottom()});
  return dx * dx + dy * dy;
}

}  // namespace

QPoint PlaceOnScreens(const QRect& frame, const QList<QRect>& screens) {
  if (screens.isEmpty()) return frame.topLeft();
  for (const QRect& screen : screens)
    if (ShowsEnough(frame, screen)) return frame.topLeft();
  const QRect* nearest = &screens.front();
  long long best = std::numeric_limits<long long>::max();
  for (const QRect& screen : screens) {
    long long gap = SquaredGap(frame, screen);
    // On a tie the earlier screen is kept.
    if (gap < best) {
      best = gap;
      nearest = &screen;
    }
  }
  const QRect& area = *nearest;
  // QRect's right() is the last pixel inside, hence the + 1. On an area 1000 wide from 0, a frame
  // 300 wide at 1200 moves to 700; one wider than the area goes to its left edge.
  int left = std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() + 1 - frame.width()));
  int top = std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height()));
  return {left, top};
}

QList<QRect> AvailableScreenAreas() {
  QList<QRect> areas;
  for (QScreen* screen : QGuiApplication::screens()) areas.append(screen->availableGeometry());
  return areas;
}

}  // namespace tesselin::qt

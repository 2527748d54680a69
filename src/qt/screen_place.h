#pragma once
// Where a window stands that was placed at a stored position: the screens may have changed
// since (a monitor unplugged, another resolution), so a window that would show too little of
// itself to be taken hold of is moved onto the nearest screen.
#include <QList>
#include <QPoint>
#include <QRect>

namespace tesselin::qt {

// The least part of a window, in pixels each way, that a screen must show for the window to
// count as on it (all of it for a smaller window).
inline constexpr int kVisibleGrip = 32;

// The top-left corner for a window whose frame is `frame`: its own when one of the screens
// (their available areas) shows enough of it, otherwise the nearest corner that puts it on
// the screen nearest to it, as much of it as fits with its top-left corner shown. With no
// screens the frame stays where it is.
QPoint PlaceOnScreens(const QRect& frame, const QList<QRect>& screens);

// The available areas of the screens Qt knows.
QList<QRect> AvailableScreenAreas();

}  // namespace tesselin::qt

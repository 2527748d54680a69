/*
 * Paints the program icon in code at four sizes on the first call and returns that same icon
 * afterwards.
 */
#include "qt/program_icon.h"

#include <QPainter>
#include <QPixmap>

namespace tesselin::qt {

QIcon ProgramIcon() {
  // Pixmaps need a running QGuiApplication, so the first call must come after it is created.
  static const QIcon icon = [] {
    QIcon result;
    for (int size : {16, 32, 48, 64}) {
      QPixmap pixmap(size, size);
      pixmap.fill(Qt::transparent);
      QPainter painter(&pixmap);
      painter.setRenderHint(QPainter::Antialiasing);
      const double cell = size / 4.0;
      const QColor colours[] = {QColor(0x2f, 0x6f, 0xb0), QColor(0xe8, 0xa3, 0x3d), QColor(0x4c, 0xa0, 0x6a)};
      for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
          // Tiles are two cells wide and start on every other cell, shifted by one in odd rows;
          // there the tile at column 3 is cut by the right edge.
          if ((row + col) % 2) continue;
          painter.setBrush(colours[(row + col / 2) % 3]);
          painter.setPen(Qt::NoPen);
          painter.drawRoundedRect(QRectF(col * cell + 0.5, row * cell + 0.5, cell * 2 - 1, cell - 1), cell / 4,
                                  cell / 4);
        }
      }
      result.addPixmap(pixmap);
    }
    return result;
  }();
  return icon;
}

}  // namespace tesselin::qt

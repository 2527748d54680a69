// Renders every window of the program, filled with the demo data, to PNG files:
//   render_windows [output folder] [demo folder]
// It runs offscreen unless QT_QPA_PLATFORM says otherwise, maps drive C onto the demo folder
// (which it only reads) and uses a settings file of its own, so nothing of yours is touched.
// The windows are those of the one registry (src/app/window_registry.cpp).
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/window_registry.h"
#include "qt/dialog_window.h"
#include "qt/qt_ui.h"
#include "qt/text.h"
#include "script/patrol_script.h"

namespace tesselin {
namespace {

// The window with a title bar drawn above it (offscreen windows have no frame).
QImage Picture(qt::DialogWindow& window) {
  QImage body = window.grab().toImage();
  const int bar = 22;
  QImage image(body.width() + 2, body.height() + bar + 1, QImage::Format_ARGB32);
  image.fill(QColor(0x80, 0x80, 0x80));
  QPainter painter(&image);
  painter.fillRect(1, 0, body.width(), bar, QColor(0x1f, 0x3f, 0x7f));
  painter.setPen(Qt::white);
  QFont font = qt::DialogFont();
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QRect(8, 0, body.width() - 8, bar), Qt::AlignVCenter | Qt::AlignLeft, window.windowTitle());
  painter.drawImage(1, bar, body);
  return image;
}

int Render(const QString& outDir, const std::filesystem::path& demo) {
  QDir().mkpath(outDir);
  std::filesystem::path settings = std::filesystem::temp_directory_path() / "tesselin-render-windows.ini";
  PatrolScript script;
  if (!LoadDemoScript(demo, settings, script))
    std::fprintf(stderr, "render_windows: the demo script did not load; windows show sample values\n");

  qt::QtUi ui;
  ui::Services services{ui, {}};
  int failures = 0;
  for (const RegisteredWindow& w : WindowRegistry()) {
    std::unique_ptr<ui::Dialog> dialog = w.make(services, script);
    qt::DialogWindow window(*dialog, nullptr);
    window.Start();
    window.show();
    QApplication::processEvents();
    QString file = outDir + "/" + w.name + ".png";
    if (Picture(window).save(file)) {
      std::printf("%s\n", file.toLocal8Bit().constData());
    } else {
      std::fprintf(stderr, "render_windows: cannot write %s\n", file.toLocal8Bit().constData());
      ++failures;
    }
    window.hide();
  }
  std::filesystem::remove(settings);
  return failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace tesselin

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  QApplication::setFont(tesselin::qt::DialogFont());
  QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString("window-pictures");
  std::filesystem::path demo = argc > 2 ? std::filesystem::path(argv[2])
                                        : std::filesystem::path(TESSELIN_SOURCE_DIR) / "examples" / "demo";
  return tesselin::Render(out, demo);
}

#include "qt/gui.h"

#include <QApplication>

#include "qt/program_icon.h"
#include "qt/qt_ui.h"
#include "qt/text.h"

namespace tesselin::qt {

int RunGui(int& argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("tesselin");
  QApplication::setWindowIcon(ProgramIcon());
  QApplication::setFont(DialogFont());
  QtUi ui;
  // The main window comes with its own issue; until then the program says who it is.
  ui.MessageBox("Tesselin for Velkarin", "TESSELIN", ui::Buttons::Ok, ui::Icon::Information);
  return 0;
}

}  // namespace tesselin::qt

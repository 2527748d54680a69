#include "qt/gui.h"

#include <QApplication>

#include "app/options.h"
#include "app/program_windows.h"
#include "app/tesselin_app.h"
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
  ui::Services services{ui, ProgramFileChooser(ui)};
  Environment env;
  env.tablePath = CurrentOptions().tableDosPath;
  TesselinApp(services, env, ProgramWindows()).Run();
  return 0;
}

}  // namespace tesselin::qt

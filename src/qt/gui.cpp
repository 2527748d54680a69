#include "qt/gui.h"

#include <QApplication>
#include <string>
#include <vector>

#include "app/program_windows.h"
#include "app/tesselin_app.h"
#include "qt/program_icon.h"
#include "qt/qt_ui.h"
#include "qt/text.h"

namespace tesselin::qt {

int RunGui(const Options& options) {
  // Qt keeps argc and argv, and takes its own options out of them, for the application's life.
  std::vector<std::string> args = options.rest;
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  int argc = static_cast<int>(args.size());
  QApplication app(argc, argv.data());
  QApplication::setApplicationName("tesselin");
  QApplication::setWindowIcon(ProgramIcon());
  QApplication::setFont(DialogFont());
  QtUi ui;
  ui::Services services{ui, ProgramFileChooser(ui)};
  return RunWindowed(services, options);
}

}  // namespace tesselin::qt

#include "qt/gui.h"

#include <QAccessible>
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
  // The first widget that asks whether assistive technology listens connects to the session
  // bus, and where there is none the bus library starts a helper process. Asked here, the
  // fork is that of a small program; asked by the main window, after a long script has been
  // read, it copies the page tables of all that memory and leaves every page copy-on-write.
  QAccessible::isActive();
  QtUi ui;
  ui::Services services{ui, ProgramFileChooser(ui)};
  return RunWindowed(services, options);
}

}  // namespace tesselin::qt

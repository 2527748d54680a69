#include "qt/gui.h"

#include <QApplication>

#include "app/environment.h"
#include "app/options.h"
#include "mail/file_chooser_dialog.h"
#include "qt/program_icon.h"
#include "qt/qt_ui.h"
#include "qt/text.h"
#include "script/patrol_script.h"

namespace tesselin::qt {

int RunGui(int& argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("tesselin");
  QApplication::setWindowIcon(ProgramIcon());
  QApplication::setFont(DialogFont());
  QtUi ui;

  Environment env;
  env.ui = &ui;
  env.chooseFile = [&ui](const FileChooserRequest& request) { return ChooseFileInWindow(ui, request); };
  env.tablePath = CurrentOptions().tableDosPath;
  PatrolScript script;
  // The path settings and the main window come with their own windows; until then the
  // program loads the script and says so, and writes nothing.
  auto pathSettings = [](PatrolScript&) {};
  auto mainWindow = [&ui](PatrolScript& loaded) {
    std::string text = "Tesselin for " + loaded.id + "\n" + std::to_string(loaded.EntryCount()) + " entries";
    ui.MessageBox(text, ui::kProgramName, ui::Buttons::Ok, ui::Icon::Information);
    return false;
  };
  RunStartupSequence(script, env, pathSettings, mainWindow);
  return 0;
}

}  // namespace tesselin::qt

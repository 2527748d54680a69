#ifdef TESSELIN_HAVE_QT
#include <QString>
#include <QtGlobal>

#include "qt/gui.h"
#endif

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/options.h"

namespace {

#ifdef TESSELIN_HAVE_QT
void TellNoDisplay(const char* why) {
  std::fprintf(stderr,
               "tesselin: no display: the window cannot open (%s).\n"
               "  The command-line mode needs none: tesselin --list, --check or --save (see tesselin --help).\n",
               why);
}

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// Whether the window toolkit has a display to open the window on, or was told which
// platform to use (then it is left to try).
bool DisplayNamed(const std::vector<std::string>& toolkitArgs) {
  if (Set("QT_QPA_PLATFORM") || Set("DISPLAY") || Set("WAYLAND_DISPLAY")) return true;
  for (const std::string& arg : toolkitArgs)
    if (arg == "-platform" || arg.starts_with("-platform=") || arg == "-display" || arg.starts_with("-display="))
      return true;
  return false;
}

QtMessageHandler toolkitHandler = nullptr;

// The toolkit stops the program (SIGABRT) when no platform can start, for instance when
// the display named cannot be reached: the user gets the program's message and exit 1.
void WatchToolkitMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg && message.contains("platform plugin")) {
    TellNoDisplay("the window toolkit could not start on it");
    std::fflush(nullptr);
    std::_Exit(tesselin::kExitFailed);
  }
  if (toolkitHandler) toolkitHandler(type, context, message);
}
#endif

}  // namespace

int main(int argc, char** argv) {
  std::optional<tesselin::Options> options = tesselin::TakeOptions(
      tesselin::ParseOptions(std::vector<std::string>(argv, argv + argc)), stderr);
  if (!options) return tesselin::kExitUsage;
  if (options->command != tesselin::Command::Window) {
    options->processEndsWithCommand = true;
    return tesselin::RunCommand(*options, stdout, stderr);
  }
#ifdef TESSELIN_HAVE_QT
  if (!DisplayNamed(options->rest)) {
    TellNoDisplay("DISPLAY and WAYLAND_DISPLAY are not set");
    return tesselin::kExitFailed;
  }
  toolkitHandler = qInstallMessageHandler(WatchToolkitMessages);
  return tesselin::qt::RunGui(*options);
#else
  std::fputs("tesselin: built without windows; see tesselin --help for the commands\n", stderr);
  return tesselin::kExitFailed;
#endif
}

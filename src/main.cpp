#ifdef TESSELIN_HAVE_QT
#include "qt/gui.h"
#endif

#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/options.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  bool wantsWindow = false;
  int status = tesselin::RunCommandLine(args, stdout, stderr, wantsWindow);
  if (!wantsWindow) return status;
#ifdef TESSELIN_HAVE_QT
  // The window toolkit sees only the arguments the program does not take itself.
  std::vector<std::string> rest = tesselin::CurrentOptions().rest;
  std::vector<char*> restArgv;
  for (std::string& arg : rest) restArgv.push_back(arg.data());
  restArgv.push_back(nullptr);
  int restArgc = static_cast<int>(rest.size());
  return tesselin::qt::RunGui(restArgc, restArgv.data());
#else
  std::fputs("tesselin: built without windows; see tesselin --help for the commands\n", stderr);
  return tesselin::kExitFailed;
#endif
}

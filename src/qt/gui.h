#pragma once
// The windowed program: starts Qt's GUI and runs the main window.

namespace tesselin::qt {

// argc and argv as main received them (Qt takes its own options out of them).
int RunGui(int& argc, char** argv);

}  // namespace tesselin::qt

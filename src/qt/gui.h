#pragma once
// The windowed program: starts Qt's GUI and runs the main window.
#include "app/options.h"

namespace tesselin::qt {

// The window toolkit gets the arguments of options.rest, its own options. Returns the
// program's exit status (RunWindowed's).
int RunGui(const Options& options);

}  // namespace tesselin::qt

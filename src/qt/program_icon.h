#pragma once
#include <QIcon>

namespace tesselin::qt {

// The program icon (icon 128): tiles laid as a patrol path.
QIcon ProgramIcon();

}  // namespace tesselin::qt

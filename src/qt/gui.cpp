#include "qt/gui.h"

#include <QApplication>
#include <QMessageBox>

namespace tesselin::qt {

int RunGui(int& argc, char** argv) {
  QApplication app(argc, argv);
  QMessageBox::information(nullptr, "TESSELIN", "Tesselin");
  return 0;
}

}  // namespace tesselin::qt

#ifdef TESSELIN_HAVE_QT
#include "qt/gui.h"
#endif

#include <cstdio>

int main(int argc, char** argv) {
#ifdef TESSELIN_HAVE_QT
  return tesselin::qt::RunGui(argc, argv);
#else
  (void)argc;
  (void)argv;
  std::fputs("tesselin: built without windows\n", stderr);
  return 1;
#endif
}

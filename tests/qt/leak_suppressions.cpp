// Fontconfig keeps its configuration until the process ends; the leak checker is told so,
// so that it reports only leaks of the program's own.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

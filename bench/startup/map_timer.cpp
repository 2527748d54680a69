// Starts a program and prints the milliseconds from its launch to the map of its first
// top-level window whose title begins with the given text, then ends the program and prints
// its peak resident memory in kB after the time (the program is a child of its own).
//   map_timer TITLE-PREFIX PROGRAM [ARGS...]
// The window is looked for among the windows mapped on the root window and their children,
// so that it is found with a window manager that frames it as well as without one.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool TitleBegins(Display* display, Window window, const std::string& prefix, int depth) {
  XTextProperty name;
  if (XGetWMName(display, window, &name) && name.value) {
    bool match = std::strncmp(reinterpret_cast<char*>(name.value), prefix.c_str(), prefix.size()) == 0;
    XFree(name.value);
    if (match) return true;
  }
  if (depth == 0) return false;
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return false;
  bool found = false;
  for (unsigned i = 0; i < count && !found; ++i) found = TitleBegins(display, children[i], prefix, depth - 1);
  if (children) XFree(children);
  return found;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }  // a window may vanish while looked at

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: map_timer TITLE-PREFIX PROGRAM [ARGS...]\n");
    return 2;
  }
  const std::string prefix = argv[1];
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "map_timer: cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);
  Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const double start = NowMs();
  pid_t child = fork();
  if (child == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  int status = 1;
  double mappedMs = 0;
  const double limitMs = 60000;
  for (;;) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && event.xmap.event == root && TitleBegins(display, event.xmap.window, prefix, 3)) {
        mappedMs = NowMs() - start;
        status = 0;
        goto done;
      }
    }
    if (waitpid(child, nullptr, WNOHANG) == child) {
      std::fprintf(stderr, "map_timer: %s ended before its window was mapped\n", argv[2]);
      return 1;
    }
    if (NowMs() - start > limitMs) {
      std::fprintf(stderr, "map_timer: no window \"%s\" within %.0f s\n", prefix.c_str(), limitMs / 1000);
      goto done;
    }
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, 50);
  }
done:
  kill(child, SIGTERM);
  rusage usage{};
  wait4(child, nullptr, 0, &usage);
  if (status == 0) std::printf("%.1f %ld\n", mappedMs, usage.ru_maxrss);
  XCloseDisplay(display);
  return status;
}

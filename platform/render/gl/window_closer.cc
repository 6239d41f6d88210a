// Closes the game's window the way the desktop would, for the window tests. Waits up to sixty
// seconds for a top-level window titled "Pocket Arcade", then, by the first argument:
//   wm       sends it WM_DELETE_WINDOW, as a window manager's close button does
//   destroy  destroys it from this client, as a desktop without a window manager can
//   kill     ends the connection of the client that made it (what xkill does)
// Exits 1 when no such window shows up. (A .cc file, so the window library's source glob
// leaves it out.)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// While the program starts, short-lived windows come and go (the graphics driver probes with
// some), so one can vanish between listing it and asking its name. Such a window is not the
// game's: its error is ignored and the search goes on.
int ignoreVanishedWindow(Display*, XErrorEvent* e) {
  if (e->error_code == BadWindow) return 0;
  char text[256];
  XGetErrorText(e->display, e->error_code, text, sizeof text);
  std::fprintf(stderr, "window_closer: X Error: %s\n", text);
  return 0;
}

Window findGameWindow(Display* d, Window parent) {
  Window root = 0, up = 0, *children = nullptr;
  unsigned n = 0;
  if (!XQueryTree(d, parent, &root, &up, &children, &n)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < n && !found; ++i) {
    char* name = nullptr;
    if (XFetchName(d, children[i], &name) && name) {
      if (std::strcmp(name, "Pocket Arcade") == 0) found = children[i];
      XFree(name);
    }
    if (!found) found = findGameWindow(d, children[i]);
  }
  if (children) XFree(children);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  std::string how = argc > 1 ? argv[1] : "";
  if (how != "wm" && how != "destroy" && how != "kill") {
    std::fprintf(stderr, "usage: window_closer wm|destroy|kill\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "window_closer: no display\n");
    return 1;
  }
  XSetErrorHandler(ignoreVanishedWindow);
  Window w = 0;
  for (int i = 0; i < 1200 && !w; ++i) {
    w = findGameWindow(d, DefaultRootWindow(d));
    if (!w) usleep(50 * 1000);
  }
  if (!w) {
    std::fprintf(stderr, "window_closer: no window titled \"Pocket Arcade\" appeared\n");
    return 1;
  }
  usleep(500 * 1000);  // a few frames drawn first
  if (how == "wm") {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
  } else if (how == "destroy") {
    XDestroyWindow(d, w);
  } else {
    XKillClient(d, w);
  }
  XSync(d, False);
  XCloseDisplay(d);
  return 0;
}

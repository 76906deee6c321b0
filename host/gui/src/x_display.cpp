// Apart from the rest: the X headers define names (Status, None, ...) that
// clash with the host's own.
#include <FL/x.H>
#include <unistd.h>

#include <cstdio>

#include "host/gui/display.hpp"
#include "platform/gdi_surfaces.hpp"
#include "window_id.hpp"

namespace host::gui {

namespace {

DisplayClosedHandler closedHandler = nullptr;

// Xlib calls this when the connection breaks (the server ended, say) and
// ends the process itself if it returns: the host's handler ends the run as
// a failed statement instead, and does not return either.
int DisplayClosed(Display*) {
  if (closedHandler != nullptr) closedHandler();
  std::fputs("quillet-host: error: the display closed\n", stderr);
  std::fflush(stderr);
  _exit(1);
}

}  // namespace

void SetDisplayClosedHandler(DisplayClosedHandler handler) { closedHandler = handler; }

bool OpenToolkitDisplay() {
  if (fl_display != nullptr) return true;
  // The toolkit's fonts come from fontconfig too: set up now, with the room
  // the platform keeps for it.
  platform::gdi::PrepareFonts();
  // Opened here and handed over, so a failure is ours to report.
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  fl_open_display(display);
  // After the toolkit's own, which would only say "X I/O error" and exit.
  XSetIOErrorHandler(&DisplayClosed);
  return true;
}

unsigned long XWindowOf(Fl_Window* window) {
  if (window == nullptr || !window->shown()) return 0;
  return static_cast<unsigned long>(fl_xid(window));
}

void CloseDisplay() {
  if (fl_display != nullptr) fl_close_display();
}

}  // namespace host::gui

// Apart from the rest: the X headers define names (Status, None, ...) that
// clash with the host's own.
#include <FL/x.H>

#include "host/gui/display.hpp"
#include "window_id.hpp"

namespace host::gui {

bool OpenToolkitDisplay() {
  if (fl_display != nullptr) return true;
  // Opened here and handed over, so a failure is ours to report.
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  fl_open_display(display);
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

#pragma once
// Whether this process can reach a display to open windows on.
#include <string>

namespace host::gui {

struct DisplayCheck {
  bool x11 = false;      // DISPLAY is set and an X connection to it succeeds
  bool wayland = false;  // WAYLAND_DISPLAY is set and its socket answers
  // Why no X display is reachable ("DISPLAY and WAYLAND_DISPLAY are not
  // set", "cannot connect to the display :7", DISPLAY not set beside a
  // Wayland display); empty when one is. Every window of the host is an X
  // window.
  std::string problem;

  bool reachable() const { return x11 || wayland; }
};

// Looks at DISPLAY and WAYLAND_DISPLAY and tries to connect to each one set.
// Asks every time: a display may come and go during a long run.
DisplayCheck CheckDisplay();

// Connects the toolkit (FLTK, on X) to the display DISPLAY names, unless it
// is connected already; false when no connection can be made. Every window
// of the host opens only after this said true: the toolkit itself would
// end the process when it cannot connect.
bool OpenToolkitDisplay();
// Ends the toolkit's connection, if open (a test does so before its display
// server stops).
void CloseDisplay();

// Called when the display the toolkit is connected to closes (the server
// ended, the connection broke), from inside Xlib: it ends the process and
// must not return. Without one, the process ends with exit status 1 and
// "quillet-host: error: the display closed".
using DisplayClosedHandler = void (*)();
void SetDisplayClosedHandler(DisplayClosedHandler handler);

}  // namespace host::gui

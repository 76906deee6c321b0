/*
 * Tells whether the displays named in the environment answer, by making a trial connection to each
 * and closing it at once. X decides the outcome: the problem text stays empty only when the X
 * connection succeeds, while the Wayland result is merely recorded beside it.
 */
#include "host/gui/display.hpp"

#include <X11/Xlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace host::gui {

namespace {

// An unset variable and one set to nothing both come back empty, so callers test only for empty.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

bool ConnectsToX(const std::string& name) {
  Display* display = XOpenDisplay(name.c_str());
  if (display == nullptr) return false;
  XCloseDisplay(display);
  return true;
}

// A Wayland display is a socket: an absolute path, or a name in the
// runtime folder.
bool ConnectsToWayland(const std::string& name) {
  std::string path = name;
  // Needs a non-empty name, which CheckDisplay ensures before calling. With a runtime folder
  // /run/user/1000, "wayland-0" becomes /run/user/1000/wayland-0.
  if (path.front() != '/') {
    const std::string runtime = Environment("XDG_RUNTIME_DIR");
    if (runtime.empty()) return false;
    path = runtime + "/" + name;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // At equal length the closing zero copied below would not fit, hence >= and not >.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return connected;
}

}  // namespace

DisplayCheck CheckDisplay() {
  DisplayCheck check;
  const std::string x = Environment("DISPLAY");
  const std::string wayland = Environment("WAYLAND_DISPLAY");
  if (x.empty() && wayland.empty()) {
    check.problem = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
    return check;
  }
  if (!wayland.empty()) check.wayland = ConnectsToWayland(wayland);
  if (x.empty()) {
    // The windows are X windows: a Wayland display, answering or not, is
    // not the reason they cannot open.
    check.problem = "DISPLAY is not set, and the windows need an X display (WAYLAND_DISPLAY alone is not one; "
                    "XWayland gives a DISPLAY)";
    return check;
  }
  check.x11 = ConnectsToX(x);
  if (!check.x11) check.problem = "cannot connect to the display " + x;
  return check;
}

}  // namespace host::gui

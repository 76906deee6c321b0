#pragma once
// The host's window front end: real dialog windows and SHOWPLOT's plot
// windows, made with FLTK on X11. It is a module of the host of its own,
// libquillet_windows.so beside the host's libpellimar.so
// (host/module_anchor.hpp), opened only when a window is
// needed (the first dialog without --ui, SHOWPLOT, --ui gui at start), so a
// run without windows loads neither the toolkit nor X. It offers itself
// through one entry:
//
//   extern "C" host::WindowModule* QuilletWindowModule();
#include <string>

namespace platform {
class DialogFrontEnd;
}

namespace host {

class PlotWindows;

class WindowModule {
 public:
  // Called when the X display closes under a window; it ends the process
  // and does not return.
  using DisplayClosedHandler = void (*)();

  virtual ~WindowModule() = default;

  // Why the windows cannot be shown now ("no display (DISPLAY and
  // WAYLAND_DISPLAY are not set)", "cannot connect to the display :7", ...);
  // empty when an X display answers. Asks every time.
  virtual std::string DisplayProblem() = 0;
  // Connects the toolkit to the display DISPLAY names, unless it is
  // connected already; false when no connection can be made.
  virtual bool OpenDisplay() = 0;
  // The dialog windows; their display opened first.
  virtual platform::DialogFrontEnd& DialogWindows() = 0;
  // The plot windows.
  virtual PlotWindows& PlotWindowsFrontEnd() = 0;
  // Who is called when the display the toolkit is connected to closes (the
  // X server ended or the connection broke): the host's end of the run.
  virtual void SetDisplayClosedHandler(DisplayClosedHandler handler) = 0;
};

inline constexpr char kWindowModuleFile[] = "libquillet_windows.so";
inline constexpr char kWindowModuleEntry[] = "QuilletWindowModule";

}  // namespace host

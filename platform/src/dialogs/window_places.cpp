// Where windows stand: the host places its own windows; open dialogs know
// their own place.
#include <map>

#include "platform/dialog_calls.hpp"
#include "platform/dialog_window.hpp"

namespace platform {
namespace {

struct Places {
  std::map<HWND, RECT> windows;
  HWND mainWindow = nullptr;
};

Places& places() {
  // Never deleted, so windows can still be forgotten while statics are destroyed at exit.
  static auto* p = new Places;
  return *p;
}

}  // namespace

void PlaceWindow(HWND window, const RECT& rect) {
  if (window != nullptr) places().windows[window] = rect;
}

void ForgetWindow(HWND window) {
  places().windows.erase(window);
  // Otherwise MainWindow would go on giving the handle of a forgotten window.
  if (places().mainWindow == window) places().mainWindow = nullptr;
}

void SetMainWindow(HWND window) { places().mainWindow = window; }

HWND MainWindow() { return places().mainWindow; }

}  // namespace platform

extern "C" BOOL GetWindowRect(HWND window, RECT* rect) {
  if (rect == nullptr) return 0;
  // An open dialog is asked first, so its own place wins over a recorded one. A window found
  // neither way gives 0 and leaves the caller's rectangle as it was.
  if (const platform::DialogWindow* dialog = platform::DialogFromHandle(window)) {
    *rect = dialog->windowRect();
    return 1;
  }
  const auto& windows = platform::places().windows;
  auto it = windows.find(window);
  if (it == windows.end()) return 0;
  *rect = it->second;
  return 1;
}

// Centring a dialog, for the older interface's plug-ins.
#include "hostapi/pellimar.hpp"
#include "platform/dialog_window.hpp"

extern "C" void CenterDialog(HWND dialog) {
  if (platform::DialogWindow* window = platform::DialogFromHandle(dialog)) window->CenterOver(nullptr);
}

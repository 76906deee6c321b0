// Centring a dialog, for the older interface's plug-ins.
#include "host/fault_sites.hpp"
#include "hostapi/pellimar.hpp"
#include "platform/dialog_window.hpp"
#include "platform/faults.hpp"

// Counted as a host operation (fault name "CenterDialog"); made to fail, it
// leaves the dialog where it is.
extern "C" void CenterDialog(HWND dialog) {
  if (platform::faults::Enter(host::FaultSite::CenterDialog)) return;
  if (platform::DialogWindow* window = platform::DialogFromHandle(dialog)) window->CenterOver(nullptr);
}

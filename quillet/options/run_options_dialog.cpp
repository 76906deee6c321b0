#include "options/run_options_dialog.hpp"

#include "options/run_options_dlg.hpp"
#include "platform/dialog_calls.hpp"

namespace quillet {

std::int32_t ShowRunOptionsDialog(hostapi::CCpClient* client) {
  try {
    CLCMSRunDlg dialog(client);
    return static_cast<std::int32_t>(dialog.DoModal());
  } catch (...) {
    // Nothing may leave a command handler: a dialog that could not go on
    // (memory ran out) counts as cancelled.
    return IDCANCEL;
  }
}

}  // namespace quillet

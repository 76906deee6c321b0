#include "options/option_dialog.hpp"

#include "hostapi/pellimar.hpp"
#include "options/dialog_procedures.hpp"
#include "platform/faults.hpp"
#include "server/help.hpp"
#include "server/variant.hpp"

namespace quillet {

COptionDialog::COptionDialog(UINT templateId, std::uintptr_t helpContext, hostapi::CCpClient* client, HWND owner)
    : CDialog(templateId, owner), client_(client), helpContext_(helpContext) {}

COptionDialog::~COptionDialog() = default;

void COptionDialog::AttachToProcedure(platform::DialogWindow* window) {
  byProcedure_ = window != nullptr;
  AttachWindow(window);
}

void COptionDialog::Centre() {
  // Only the older-host variant has dialog procedures (and imports CenterDialog).
  if constexpr (variant::Policy::kOptionDialogsByProcedure) {
    if (byProcedure_) {
      // A dialog the host would not centre opens where it is, and works.
      platform::faults::BenignFailures leftWhereItIs;
      CenterDialog(GetSafeHwnd());
      return;
    }
  }
  CenterWindow();
}

void COptionDialog::OnCancel() { EndDialog(byProcedure_ ? kProcedureCancelled : IDCANCEL); }

void COptionDialog::OnHelp() { ShowHelp(client_, HELP_CONTEXT, helpContext_); }

void COptionDialog::Enable(int id, bool enable) {
  if (platform::DialogControl* control = GetDlgItem(id)) control->Enable(enable);
}

}  // namespace quillet

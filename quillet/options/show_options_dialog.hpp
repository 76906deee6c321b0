#pragma once
// Shows the peak-alignment or print-options dialog modally, owned by the
// command processor's window: the current plug-in runs its dialog class,
// the older-host variant the exported plain dialog procedure of the same
// template with the client as creation parameter. The dialog's result.
#include <cstdint>

#include "hostapi/processor.hpp"
#include "options/peak_alignment_dialog.hpp"
#include "options/report_dialog.hpp"
#include "server/handlers.hpp"
#include "server/messages.hpp"
#include "server/variant.hpp"

#if defined(HOSTAPI_OLDER_REVISION)
#include "platform/dialog_procedure.hpp"
#endif

namespace quillet {

template <class Dialog>
std::intptr_t ShowOptionsDialog(hostapi::CCpClient* client, UINT templateId) {
  hostapi::CCommandProcessor* cp = ProcessorOf(client);
#if defined(HOSTAPI_OLDER_REVISION)
  const DLGPROC procedure = templateId == kPeakAlignmentTemplate ? &PkAlignDlg : &RptDlg;
  return DialogBoxParamA(ModuleInstance(), templateId, cp->ownerWindow, procedure,
                         reinterpret_cast<std::intptr_t>(client));
#else
  (void)templateId;
  Dialog dialog(client, cp->ownerWindow);
  return dialog.DoModal();
#endif
}

}  // namespace quillet

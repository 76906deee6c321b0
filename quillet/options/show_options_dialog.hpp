#pragma once
// Shows the peak-alignment or print-options dialog modally, owned by the
// command processor's window: the current plug-in runs its dialog class,
// the older-host variant the exported plain dialog procedure of the same
// template with the client as creation parameter. The dialog's result.
#include <cstdint>

#include "hostapi/processor.hpp"
#include "options/peak_alignment_dialog.hpp"
#include "options/report_dialog.hpp"
#include "resources/dialog_ids.hpp"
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
  const DLGPROC procedure = templateId == dialog_ids::kPeakAlignmentTemplate ? &PkAlignDlg : &RptDlg;
  return DialogBoxParamA(ModuleInstance(), templateId, cp->ownerWindow, procedure,
                         reinterpret_cast<std::intptr_t>(client));
#else
  (void)templateId;
  // Nothing may leave a command handler: a dialog that could not go on
  // (memory ran out in one of its handlers) counts as cancelled, and
  // stores nothing.
  try {
    Dialog dialog(client, cp->ownerWindow);
    return dialog.DoModal();
  } catch (...) {
    return IDCANCEL;
  }
#endif
}

}  // namespace quillet

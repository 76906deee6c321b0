#pragma once
// How a command shows its option dialog: modally on the instance's
// options, owned by the command processor's window. The result is 1 after
// OK (the record then holds the dialog's values), 2 after Cancel (the record
// is untouched, or holds what an OK that a later check refused stored), -1
// when the dialog's template is missing. Where this build runs the dialog
// through its exported procedure (options/dialog_procedures.hpp), the
// procedure's result: Cancel there gives 0. Never throws.
#include <cstdint>

#include "hostapi/processor.hpp"
#include "options/dialog_procedures.hpp"
#include "server/messages.hpp"

namespace quillet {

template <class Dialog>
std::intptr_t ShowOptionsDialog(hostapi::CCpClient* client) {
  hostapi::CCommandProcessor* cp = ProcessorOf(client);
  if constexpr (RunByProcedure<Dialog>) {
    return DialogBoxParamA(ModuleInstance(), Dialog::kTemplate, cp->ownerWindow, DialogProcedure<Dialog>::kEntry,
                           reinterpret_cast<std::intptr_t>(client));
  } else {
    // Nothing may leave a command handler: a dialog that could not go on
    // (memory ran out in one of its handlers) counts as cancelled.
    try {
      Dialog dialog(client, cp->ownerWindow);
      return dialog.DoModal();
    } catch (...) {
      return IDCANCEL;
    }
  }
}

}  // namespace quillet

// The older-host variant's exported dialog procedures.
#include "options/dialog_procedures.hpp"

#include "options/peak_alignment_dialog.hpp"
#include "options/report_dialog.hpp"
#include "server/export.hpp"

#if defined(HOSTAPI_OLDER_REVISION)

// Binds each exported procedure to its dialog class; the shared RunDialogProcedure creates the
// dialog object at WM_INITDIALOG, finds it again through the window for commands, and deletes it
// at WM_DESTROY.
QUILLET_EXPORT std::intptr_t PkAlignDlg(HWND dialog, UINT message, std::uintptr_t wParam, std::intptr_t lParam) {
  return quillet::RunDialogProcedure<quillet::CPeakAlignmentDialog>(dialog, message, wParam, lParam);
}

QUILLET_EXPORT std::intptr_t RptDlg(HWND dialog, UINT message, std::uintptr_t wParam, std::intptr_t lParam) {
  return quillet::RunDialogProcedure<quillet::CReportDialog>(dialog, message, wParam, lParam);
}

#endif

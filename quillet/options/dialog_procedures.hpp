#pragma once
// The older-host variant runs its peak-alignment and print-options dialogs
// as plain dialog procedures (exported as PkAlignDlg and RptDlg) with the
// client as the creation parameter. Each procedure keeps the dialog's code,
// the same class the current plug-in runs, with its window and hands it the
// window's messages.
#include <cstdint>
#include <new>

#include "hostapi/server.hpp"
#include "platform/dialog_procedure.hpp"
#include "platform/dialog_window.hpp"
#include "server/handlers.hpp"
#include "server/variant.hpp"

namespace quillet {

class CPeakAlignmentDialog;
class CReportDialog;

// What a dialog procedure closes with on Cancel, and when it cannot go on:
// the macro's _BUTTON says 0, never a value no dialog gives.
inline constexpr int kProcedureCancelled = 0;

// The exported procedure that runs `Dialog` (kEntry), in the build that
// has one; elsewhere its command runs the dialog class itself.
template <class Dialog>
struct DialogProcedure {};
#if defined(HOSTAPI_OLDER_REVISION)
template <>
struct DialogProcedure<CPeakAlignmentDialog> {
  static constexpr DLGPROC kEntry = &PkAlignDlg;
};
template <>
struct DialogProcedure<CReportDialog> {
  static constexpr DLGPROC kEntry = &RptDlg;
};
#endif
template <class Dialog>
concept RunByProcedure = requires {
  DialogProcedure<Dialog>::kEntry;
};
static_assert(RunByProcedure<CPeakAlignmentDialog> == variant::Policy::kOptionDialogsByProcedure);
static_assert(RunByProcedure<CReportDialog> == variant::Policy::kOptionDialogsByProcedure);

template <class Dialog>
std::intptr_t DispatchDialogMessage(HWND hwnd, UINT message, std::uintptr_t wParam, std::intptr_t lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      auto* client = reinterpret_cast<hostapi::CCpClient*>(lParam);
      auto* dialog = new (std::nothrow) Dialog(client, nullptr);
      if (dialog == nullptr) {
        EndDialog(hwnd, kProcedureCancelled);
        return 0;
      }
      dialog->AttachToProcedure(platform::DialogFromHandle(hwnd));
      SetWindowLongPtrA(hwnd, DWLP_USER, reinterpret_cast<std::intptr_t>(dialog));
      return dialog->OnInitDialog();
    }
    case WM_COMMAND: {
      auto* dialog = reinterpret_cast<Dialog*>(GetWindowLongPtrA(hwnd, DWLP_USER));
      if (dialog == nullptr) return 0;
      const int id = static_cast<int>(wParam & 0xFFFFu);
      switch (static_cast<UINT>((wParam >> 16) & 0xFFFFu)) {
        case BN_CLICKED:
          dialog->Dispatch(id, platform::DialogNotification::Clicked);
          break;
        case EN_SETFOCUS:
          dialog->Dispatch(id, platform::DialogNotification::SetFocus);
          break;
        case EN_KILLFOCUS:
          dialog->Dispatch(id, platform::DialogNotification::KillFocus);
          break;
        case EN_CHANGE:
          dialog->Dispatch(id, platform::DialogNotification::Change);
          break;
        default:
          return 0;
      }
      return 1;
    }
    case WM_DESTROY: {
      auto* dialog = reinterpret_cast<Dialog*>(SetWindowLongPtrA(hwnd, DWLP_USER, 0));
      if (dialog != nullptr) dialog->AttachToProcedure(nullptr);
      delete dialog;
      return 1;
    }
    default:
      return 0;
  }
}

template <class Dialog>
std::intptr_t RunDialogProcedure(HWND hwnd, UINT message, std::uintptr_t wParam, std::intptr_t lParam) {
  // Nothing may leave a dialog procedure: when memory runs out in the
  // dialog's code, the dialog ends as its Cancel ends it, storing nothing.
  try {
    return DispatchDialogMessage<Dialog>(hwnd, message, wParam, lParam);
  } catch (...) {
    EndDialog(hwnd, kProcedureCancelled);
    return 0;
  }
}

}  // namespace quillet

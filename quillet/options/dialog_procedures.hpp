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

namespace quillet {

template <class Dialog>
std::intptr_t RunDialogProcedure(HWND hwnd, UINT message, std::uintptr_t wParam, std::intptr_t lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      auto* client = reinterpret_cast<hostapi::CCpClient*>(lParam);
      auto* dialog = new (std::nothrow) Dialog(client, nullptr);
      if (dialog == nullptr) {
        EndDialog(hwnd, -1);
        return 0;
      }
      dialog->AttachWindow(platform::DialogFromHandle(hwnd));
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
      if (dialog != nullptr) dialog->AttachWindow(nullptr);
      delete dialog;
      return 1;
    }
    default:
      return 0;
  }
}

}  // namespace quillet

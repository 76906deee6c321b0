#pragma once
// Dialogs run by a plain dialog procedure, as the older host's plug-ins make
// them: the procedure is told WM_INITDIALOG (with the creation parameter)
// once before the user can act, WM_COMMAND for every notification of a
// control (the control id in the low word of wParam, the notification code
// in the high word), and WM_DESTROY when the dialog has ended. It keeps what
// it needs with the window (SetWindowLongPtrA at DWLP_USER).
#include <cstdint>

#include "hostapi/win_types.hpp"
#include "platform/export.hpp"

using DLGPROC = std::intptr_t (*)(HWND dialog, UINT message, std::uintptr_t wParam, std::intptr_t lParam);

inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;

// Notification codes of WM_COMMAND.
inline constexpr UINT BN_CLICKED = 0x0000;
inline constexpr UINT EN_SETFOCUS = 0x0100;
inline constexpr UINT EN_KILLFOCUS = 0x0200;
inline constexpr UINT EN_CHANGE = 0x0300;

// The procedure's own place in the window.
inline constexpr int DWLP_USER = 16;

extern "C" {
// Runs the dialog of template `templateId` of `module` modally, owned by
// `owner` (null: the main window), driven by `procedure`, which is given
// `param` with WM_INITDIALOG. Gives the result passed to EndDialog, or -1
// when the template is not there or `procedure` is null.
PLATFORM_API std::intptr_t DialogBoxParamA(HINSTANCE module, UINT templateId, HWND owner, DLGPROC procedure,
                                           std::intptr_t param);
// Ends the open dialog `dialog` with `result`; FALSE for any other handle.
PLATFORM_API BOOL EndDialog(HWND dialog, std::intptr_t result);
// The procedure's value kept with an open dialog (DWLP_USER only); 0 for
// any other place or handle. The setter gives the value before.
PLATFORM_API std::intptr_t SetWindowLongPtrA(HWND window, int index, std::intptr_t value);
PLATFORM_API std::intptr_t GetWindowLongPtrA(HWND window, int index);
}

#pragma once
// The system calls around dialogs: window places, message boxes and the
// open-file dialog. Each is answered by the dialog front end that is current
// (platform/dialog_front_end.hpp).
#include <cstddef>
#include <cstdint>
#include <string>

#include "hostapi/win_types.hpp"
#include "platform/export.hpp"

// Message-box buttons (low 4 bits of the type) and icons.
inline constexpr UINT MB_OK = 0x0000;
inline constexpr UINT MB_OKCANCEL = 0x0001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
inline constexpr UINT MB_YESNOCANCEL = 0x0003;
inline constexpr UINT MB_YESNO = 0x0004;
inline constexpr UINT MB_RETRYCANCEL = 0x0005;
inline constexpr UINT MB_TYPEMASK = 0x000F;
inline constexpr UINT MB_ICONERROR = 0x0010;
inline constexpr UINT MB_ICONQUESTION = 0x0020;
inline constexpr UINT MB_ICONWARNING = 0x0030;
inline constexpr UINT MB_ICONINFORMATION = 0x0040;
inline constexpr UINT MB_ICONMASK = 0x00F0;

// Dialog results and the buttons that give them.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Open-file flags.
inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_EXPLORER = 0x00080000;

// Extended errors of the common dialogs.
inline constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
inline constexpr DWORD CDERR_INITIALIZATION = 0x0002;
inline constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

using LPOFNHOOKPROC = std::uintptr_t (*)(HWND, UINT, std::uintptr_t, std::intptr_t);

// The open-file structure in its current, full-size form.
struct OPENFILENAMEA {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  const char* lpstrFilter;  // pairs of texts, each ended by a NUL, the list by a second NUL
  char* lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;
  char* lpstrFile;  // in: the starting name; out: the chosen path
  DWORD nMaxFile;   // bytes of lpstrFile, the terminating NUL included
  char* lpstrFileTitle;
  DWORD nMaxFileTitle;
  const char* lpstrInitialDir;
  const char* lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  const char* lpstrDefExt;
  std::intptr_t lCustData;
  LPOFNHOOKPROC lpfnHook;
  const char* lpTemplateName;
  void* pvReserved;
  DWORD dwReserved;
  DWORD FlagsEx;
};
// The older, shorter form ends after lpTemplateName.
inline constexpr DWORD kOpenFileNameOlderSize = static_cast<DWORD>(offsetof(OPENFILENAMEA, pvReserved));

extern "C" {
// Shows a message box owned by `owner` and gives the button pressed (IDOK,
// ...). 0 when `type` names no known set of buttons or the box cannot be
// shown (fault name "MessageBoxA").
PLATFORM_API int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);
// Asks for a file to open. TRUE with the path in lpstrFile; FALSE when the
// user cancelled or the call failed (CommDlgExtendedError tells which: 0 for
// cancelled). Fault name "GetOpenFileNameA": fails with CDERR_INITIALIZATION.
PLATFORM_API BOOL GetOpenFileNameA(OPENFILENAMEA* request);
PLATFORM_API DWORD CommDlgExtendedError();
// The window's place in screen pixels; FALSE for a window nobody placed.
PLATFORM_API BOOL GetWindowRect(HWND window, RECT* rect);
}

namespace platform {

// Places a window of the host (the one that owns dialogs) on the screen.
PLATFORM_API void PlaceWindow(HWND window, const RECT& rect);
PLATFORM_API void ForgetWindow(HWND window);
// The window that owns a dialog made without an owner of its own (the host's
// main window); null when none is set.
PLATFORM_API void SetMainWindow(HWND window);
PLATFORM_API HWND MainWindow();
// The screen a window without an owner is centred on.
inline constexpr RECT kScreenRect{0, 0, 1280, 1024};

}  // namespace platform

#pragma once
// The host's utility library, libpellimar.so, as the plug-in imports it.
#include <cstdint>

#include "hostapi/client_processor.hpp"
#include "hostapi/status.hpp"
#include "hostapi/win_types.hpp"

#define PELLIMAR_API __attribute__((visibility("default")))

extern "C" {
// Loads message `id` from `module`'s string table, raises it on the processor
// as the macro error and gives back its status, which is the message number.
PELLIMAR_API hostapi::Status FormatErrorEx(HINSTANCE module, hostapi::CCommandProcessor* cp, UINT id);
// The same, with `number` put into the text's "%d".
PELLIMAR_API hostapi::Status FormatErrorNumEx(HINSTANCE module, hostapi::CCommandProcessor* cp, UINT id,
                                              std::int32_t number);
// Loads string `id` of `module` into `buffer`; gives the bytes stored.
PELLIMAR_API int GetStringEx(HINSTANCE module, char* buffer, int size, UINT id);
// Non-zero when `path` names an existing file.
PELLIMAR_API BOOL IsFile(const char* path);
// Asks for help: `command` 3 shows the contents of `file`, 1 the topic `data`.
PELLIMAR_API void DisplayHelp(hostapi::CCommandProcessor* cp, const char* file, UINT command, std::uintptr_t data);
// Nearest whole number; halves go away from zero.
PELLIMAR_API double Round(double value);
// The function-key state to hand to CMyFunctionKeyInhibitor.
PELLIMAR_API int _iscfr();
// Adds the host's flags and hook to an open-file dialog.
PELLIMAR_API void GetKorvaneSelectFileBits(DWORD* flags, void** hook);
// The bounded copy the older interface offers: copies at most `limit`
// characters of `source` into `dest` and terminates it, so `dest` must hold
// limit + 1 bytes. Gives `dest`. A negative limit copies nothing and
// leaves `dest` untouched.
PELLIMAR_API char* lstrncpyz(char* dest, const char* source, int limit);
// Centres an open dialog over the window that owns it (the screen when that
// is not placed), as the older interface offers it. Counted under the fault
// name "CenterDialog".
PELLIMAR_API void CenterDialog(HWND dialog);
}

inline constexpr UINT HELP_CONTEXT = 1;
inline constexpr UINT HELP_CONTENTS = 3;

// Blocks the host's function keys while it lives.
class PELLIMAR_API CMyFunctionKeyInhibitor {
 public:
  explicit CMyFunctionKeyInhibitor(int state);
  ~CMyFunctionKeyInhibitor();
  CMyFunctionKeyInhibitor(const CMyFunctionKeyInhibitor&) = delete;
  CMyFunctionKeyInhibitor& operator=(const CMyFunctionKeyInhibitor&) = delete;

 private:
  int state_;
};

#pragma once
// OLE strings: UTF-16 text with its byte length stored before the first
// character and a terminating zero after the last. The receiver owns them.
#include "hostapi/win_types.hpp"
#include "platform/export.hpp"

extern "C" {
// Null when the string cannot be made ("SysAllocString" can be failed on demand).
PLATFORM_API BSTR SysAllocString(const OLECHAR* text);
PLATFORM_API BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
PLATFORM_API void SysFreeString(BSTR text);
// Characters, not counting the terminating zero.
PLATFORM_API UINT SysStringLen(BSTR text);
}

namespace platform {
PLATFORM_API std::size_t LiveOleStrings();
}

#pragma once
// The handful of Windows-style types the plug-in and the host speak in.
// Sizes follow what the plug-in relies on: BOOL and LONG are 32-bit,
// handles are pointer-sized and opaque.
#include <cstddef>
#include <cstdint>

using BOOL = std::int32_t;
using UINT = std::uint32_t;
using DWORD = std::uint32_t;
using WORD = std::uint16_t;
using BYTE = std::uint8_t;
using LONG = std::int32_t;
using SIZE_T = std::size_t;
using COLORREF = std::uint32_t;
using OLECHAR = char16_t;
using BSTR = OLECHAR*;
using LPCSTR = const char*;
using LPSTR = char*;

inline constexpr BOOL TRUE_ = 1;
inline constexpr BOOL FALSE_ = 0;

struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;
struct HWND__;
using HWND = HWND__*;
struct HLOCAL__;
using HLOCAL = HLOCAL__*;
struct HDC__;
using HDC = HDC__*;
using HANDLE = void*;

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
struct POINT {
  LONG x;
  LONG y;
};
struct SIZE {
  LONG cx;
  LONG cy;
};

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}

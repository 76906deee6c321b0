#pragma once
// Device contexts: the drawing calls the plug-in and the host make. A device
// context keeps a mapping from logical to device coordinates (mapping mode,
// window and viewport extents and origins), a rectangular clip in device
// coordinates, the text colour, alignment and background mode, a pen and a
// brush for the host's own line drawing, and a stack of saved states.
//
//   device x = (logical x - window origin x) * viewport extent x / window extent x + viewport origin x
//
// (the same for y). In MM_TEXT both extents are (1, 1) and the extent calls
// are ignored. Texts are drawn at the font's device size whatever the
// mapping; GetTextExtentPointA gives their size in logical units.
//
// Device contexts are made by the back ends of gdi_surfaces.hpp (a cairo
// surface, or a recording for tests) and freed with DeleteDC.
#include "hostapi/win_types.hpp"
#include "platform/export.hpp"

inline constexpr int MM_TEXT = 1;
inline constexpr int MM_ANISOTROPIC = 8;

inline constexpr UINT TA_NOUPDATECP = 0;
inline constexpr UINT TA_UPDATECP = 1;
inline constexpr UINT TA_LEFT = 0;
inline constexpr UINT TA_RIGHT = 2;
inline constexpr UINT TA_CENTER = 6;
inline constexpr UINT TA_TOP = 0;
inline constexpr UINT TA_BOTTOM = 8;
inline constexpr UINT TA_BASELINE = 24;
inline constexpr UINT GDI_ERROR = 0xFFFFFFFFu;

inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// Results of the clipping calls.
inline constexpr int ERROR = 0;
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;

inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

extern "C" {
// The new save level (1 for the first save), 0 on failure.
PLATFORM_API int SaveDC(HDC dc);
// `saved` < 0: back by that many levels (-1: the last save); > 0: back to
// that level. FALSE when there is no such level (nothing changes).
PLATFORM_API BOOL RestoreDC(HDC dc, int saved);

// Intersects the clip with the logical rectangle (right and bottom edges
// outside). Gives NULLREGION when nothing is left, SIMPLEREGION otherwise,
// ERROR for a bad DC.
PLATFORM_API int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);

// The previous mapping mode, 0 on failure. MM_TEXT puts both extents back
// to (1, 1). Only MM_TEXT and MM_ANISOTROPIC are known.
PLATFORM_API int SetMapMode(HDC dc, int mode);
PLATFORM_API int GetMapMode(HDC dc);

// The previous value goes to `previous` when it is given. An extent with a
// zero part is refused (FALSE); in MM_TEXT an extent is ignored (TRUE).
PLATFORM_API BOOL SetWindowExtEx(HDC dc, int x, int y, SIZE* previous);
PLATFORM_API BOOL SetViewportExtEx(HDC dc, int x, int y, SIZE* previous);
PLATFORM_API BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous);
PLATFORM_API BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous);
PLATFORM_API BOOL GetWindowExtEx(HDC dc, SIZE* extent);
PLATFORM_API BOOL GetViewportExtEx(HDC dc, SIZE* extent);
PLATFORM_API BOOL GetWindowOrgEx(HDC dc, POINT* origin);
PLATFORM_API BOOL GetViewportOrgEx(HDC dc, POINT* origin);
// Logical to device points and back, in place.
PLATFORM_API BOOL LPtoDP(HDC dc, POINT* points, int count);
PLATFORM_API BOOL DPtoLP(HDC dc, POINT* points, int count);

// The previous colour, CLR_INVALID on failure.
PLATFORM_API COLORREF SetTextColor(HDC dc, COLORREF color);
PLATFORM_API COLORREF GetTextColor(HDC dc);
PLATFORM_API COLORREF SetBkColor(HDC dc, COLORREF color);
// The previous alignment, GDI_ERROR on failure.
PLATFORM_API UINT SetTextAlign(HDC dc, UINT align);
PLATFORM_API UINT GetTextAlign(HDC dc);
// The previous mode, 0 on failure. OPAQUE fills the text's cell with the
// background colour; TRANSPARENT leaves what is behind it.
PLATFORM_API int SetBkMode(HDC dc, int mode);
PLATFORM_API int GetBkMode(HDC dc);

// Size of the first `count` bytes of `text` (UTF-8) in logical units.
PLATFORM_API BOOL GetTextExtentPointA(HDC dc, LPCSTR text, int count, SIZE* size);
// Draws `count` bytes of `text` (UTF-8) with its reference point, as the
// alignment says, at the logical point (x, y); only what lies inside the
// clip is drawn.
PLATFORM_API BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count);

// Line drawing with the DC's pen (colour SetDCPenColor, width in device
// units platform::SetPenWidth) and areas with its brush (SetDCBrushColor).
PLATFORM_API COLORREF SetDCPenColor(HDC dc, COLORREF color);
PLATFORM_API COLORREF SetDCBrushColor(HDC dc, COLORREF color);
PLATFORM_API BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
PLATFORM_API BOOL LineTo(HDC dc, int x, int y);
PLATFORM_API BOOL Polyline(HDC dc, const POINT* points, int count);
// Fills `rect` (logical, right and bottom edges outside) with `color`.
PLATFORM_API BOOL FillSolidRect(HDC dc, const RECT* rect, COLORREF color);

// Inside when left <= x < right and top <= y < bottom.
PLATFORM_API BOOL PtInRect(const RECT* rect, POINT point);

PLATFORM_API BOOL DeleteDC(HDC dc);
}

namespace platform {
// Pen width in device units (1 by default); part of the saved state.
PLATFORM_API BOOL SetPenWidth(HDC dc, int width);
// Font of the DC's texts: family (UTF-8) and height in device pixels.
// Texts with CJK characters are drawn in the CJK family of the back end.
PLATFORM_API BOOL SetFont(HDC dc, const char* family, int pixelHeight);
}  // namespace platform

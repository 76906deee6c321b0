// Saved states, clipping, colours, alignment and background mode.
#include <new>
#include <utility>

#include "gdi/device_context.hpp"
#include "gdi/mapping.hpp"
#include "platform/gdi.hpp"

using platform::gdi::Call;
using platform::gdi::FindDeviceContext;

extern "C" {

int SaveDC(HDC dc) {
  auto* d = FindDeviceContext(dc);
  if (d == nullptr) return 0;
  d->Note(Call::SaveDC);
  // Like any GDI call, a save that cannot get memory fails (0); it never throws.
  try {
    d->saved.push_back(d->state);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return static_cast<int>(d->saved.size());
}

BOOL RestoreDC(HDC dc, int saved) {
  auto* d = FindDeviceContext(dc);
  if (d == nullptr) return FALSE_;
  d->Note(Call::RestoreDC);
  const long depth = static_cast<long>(d->saved.size());
  const long level = saved < 0 ? depth + saved + 1 : saved;
  if (saved == 0 || level < 1 || level > depth) return FALSE_;
  // Moved, not copied: going back needs no memory.
  d->state = std::move(d->saved[static_cast<std::size_t>(level - 1)]);
  d->saved.resize(static_cast<std::size_t>(level - 1));
  return TRUE_;
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  auto* d = FindDeviceContext(dc);
  if (d == nullptr) return ERROR;
  d->Note(Call::IntersectClipRect);
  const RECT device = platform::gdi::LogicalRectToDevice(d->state, RECT{left, top, right, bottom});
  d->state.clip = platform::gdi::Intersect(d->state.clip, device);
  return platform::gdi::IsEmpty(d->state.clip) ? NULLREGION : SIMPLEREGION;
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
  auto* d = FindDeviceContext(dc);
  if (d == nullptr) return CLR_INVALID;
  d->Note(Call::SetTextColor);
  const COLORREF previous = d->state.textColor;
  d->state.textColor = color;
  return previous;
}

COLORREF GetTextColor(HDC dc) {
  auto* d = FindDeviceContext(dc);
  if (d == nullptr) return CLR_INVALID;
  d->Note(Call::GetTextColor);
  return d->state.textColor;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  auto* d = FindDeviceContext(dc);
  if (d == nullptr) return CLR_INVALID;
  d->Note(Call::SetBkColor);
  const COLORREF previous = d->state.bkColor;
  d->state.bkColor = color;
  return previous;
}

UINT SetTextAlign(HDC dc, UINT align) {
  auto* d = FindDeviceContext(dc);
  if (d == nullptr) return GDI_ERROR;
  d->Note(Call::SetTextAlign);
  const UINT previous = d->state.textAlign;
  d->state.textAlign = align;
  return previous;
}

UINT GetTextAlign(HDC dc) {
  auto* d = FindDeviceContext(dc);
  if (d == nullptr) return GDI_ERROR;
  d->Note(Call::GetTextAlign);
  return d->state.textAlign;
}

int SetBkMode(HDC dc, int mode) {
  auto* d = FindDeviceContext(dc);
  if (d == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  d->Note(Call::SetBkMode);
  const int previous = d->state.bkMode;
  d->state.bkMode = mode;
  return previous;
}

int GetBkMode(HDC dc) {
  auto* d = FindDeviceContext(dc);
  if (d == nullptr) return 0;
  d->Note(Call::GetBkMode);
  return d->state.bkMode;
}

BOOL PtInRect(const RECT* rect, POINT p) {
  if (rect == nullptr) return FALSE_;
  return (p.x >= rect->left && p.x < rect->right && p.y >= rect->top && p.y < rect->bottom) ? TRUE_ : FALSE_;
}

BOOL DeleteDC(HDC dc) { return platform::gdi::DeleteDeviceContext(dc) ? TRUE_ : FALSE_; }

}  // extern "C"

namespace platform {

BOOL SetFont(HDC dc, const char* family, int pixelHeight) {
  auto* d = gdi::FindDeviceContext(dc);
  if (d == nullptr || family == nullptr || pixelHeight <= 0) return FALSE_;
  d->Note(Call::SetFont);
  d->state.fontFamily = family;
  d->state.fontPixelHeight = pixelHeight;
  return TRUE_;
}

namespace gdi {

bool CurrentState(HDC dc, DcState* state) {
  auto* d = FindDeviceContext(dc);
  if (d == nullptr || state == nullptr) return false;
  *state = d->state;
  return true;
}

}  // namespace gdi
}  // namespace platform

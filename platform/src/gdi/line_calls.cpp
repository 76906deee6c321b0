// The pen, the brush, lines and filled rectangles.
#include <vector>

#include "gdi/device_context.hpp"
#include "gdi/mapping.hpp"
#include "platform/gdi.hpp"

using platform::gdi::Call;
using platform::gdi::DcState;
using platform::gdi::DeviceContext;
using platform::gdi::FindDeviceContext;

extern "C" {

// Gives back the colour it replaced, so a caller can put it back later; CLR_INVALID means the
// handle named no device context.
COLORREF SetDCPenColor(HDC dc, COLORREF color) {
  return platform::gdi::ExchangeState<COLORREF>(dc, Call::SetDCPenColor, &DcState::penColor, color, CLR_INVALID);
}

COLORREF SetDCBrushColor(HDC dc, COLORREF color) {
  return platform::gdi::ExchangeState<COLORREF>(dc, Call::SetDCBrushColor, &DcState::brushColor, color, CLR_INVALID);
}

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
  DeviceContext* d = FindDeviceContext(dc);
  if (d == nullptr) return FALSE_;
  d->Note(Call::MoveToEx);
  // The old position is handed out before it is overwritten. It is kept in logical units, so a
  // mapping change made before the next LineTo also moves that line's start.
  if (previous != nullptr) *previous = d->state.currentPosition;
  d->state.currentPosition = {x, y};
  return TRUE_;
}

BOOL LineTo(HDC dc, int x, int y) {
  DeviceContext* d = FindDeviceContext(dc);
  if (d == nullptr) return FALSE_;
  d->Note(Call::LineTo);
  // Both ends go through the mapping in force now, since the back end takes device units.
  const POINT ends[2] = {platform::gdi::LogicalToDevice(d->state, d->state.currentPosition),
                         platform::gdi::LogicalToDevice(d->state, POINT{x, y})};
  d->backend().DrawPolyline(d->state, ends, 2);
  // The end is stored as the logical point given, not mapped back, so chained lines gather no
  // rounding error.
  d->state.currentPosition = {x, y};
  return TRUE_;
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
  DeviceContext* d = FindDeviceContext(dc);
  // One point makes no line, so fewer than two are refused. Unlike LineTo, this neither reads nor
  // moves the current position.
  if (d == nullptr || points == nullptr || count < 2) return FALSE_;
  // The caller's points are const, so a copy is mapped in place.
  std::vector<POINT> device(points, points + count);
  for (auto& p : device) p = platform::gdi::LogicalToDevice(d->state, p);
  d->backend().DrawPolyline(d->state, device.data(), count);
  return TRUE_;
}

BOOL FillSolidRect(HDC dc, const RECT* rect, COLORREF color) {
  DeviceContext* d = FindDeviceContext(dc);
  if (d == nullptr || rect == nullptr) return FALSE_;
  // The clip is held in device units, so the rectangle is mapped first. If it maps to 10..30
  // across and the clip ends at 20, 10..20 is filled. A rectangle wholly outside the clip is still
  // a success.
  const RECT device = platform::gdi::Intersect(platform::gdi::LogicalRectToDevice(d->state, *rect), d->state.clip);
  if (!platform::gdi::IsEmpty(device)) d->backend().FillRect(d->state, device, color);
  return TRUE_;
}

}  // extern "C"

namespace platform {

BOOL SetPenWidth(HDC dc, int width) {
  DeviceContext* d = FindDeviceContext(dc);
  // A width of zero or less is refused before the call is counted, and the old width stays.
  if (d == nullptr || width <= 0) return FALSE_;
  d->Note(Call::SetPenWidth);
  d->state.penWidth = width;
  return TRUE_;
}

}  // namespace platform

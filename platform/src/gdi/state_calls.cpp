// Saved states, clipping, colours, alignment and background mode.
#include <new>
#include <utility>

#include "gdi/device_context.hpp"
#include "gdi/mapping.hpp"
#include "platform/gdi.hpp"

using platform::gdi::Call;
using platform::gdi::DcState;
using platform::gdi::FindDeviceContext;

extern "C" {

// The result is the new depth, which is also the level to hand to RestoreDC: the first save gives
// 1, the next 2.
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
  // A positive number names a level directly, a negative one counts back from the newest. At depth
  // 3, -1 gives level 3 and -3 gives level 1, while -4 gives 0 and is refused below.
  const long level = saved < 0 ? depth + saved + 1 : saved;
  if (saved == 0 || level < 1 || level > depth) return FALSE_;
  // Moved, not copied: going back needs no memory.
  d->state = std::move(d->saved[static_cast<std::size_t>(level - 1)]);
  // The restored level goes too, along with all those above it: restoring level 2 of 3 leaves one
  // saved state. This must follow the move, which reads the entry being dropped.
  d->saved.resize(static_cast<std::size_t>(level - 1));
  return TRUE_;
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  auto* d = FindDeviceContext(dc);
  if (d == nullptr) return ERROR;
  d->Note(Call::IntersectClipRect);
  // Mapped once, at the time of the call. The clip is kept in device units, so later mapping
  // changes do not move it.
  const RECT device = platform::gdi::LogicalRectToDevice(d->state, RECT{left, top, right, bottom});
  // Intersecting can only shrink the clip; a larger one comes back by restoring a state saved
  // earlier.
  d->state.clip = platform::gdi::Intersect(d->state.clip, device);
  return platform::gdi::IsEmpty(d->state.clip) ? NULLREGION : SIMPLEREGION;
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
  return platform::gdi::ExchangeState<COLORREF>(dc, Call::SetTextColor, &DcState::textColor, color, CLR_INVALID);
}

COLORREF GetTextColor(HDC dc) {
  return platform::gdi::ReadState<COLORREF>(dc, Call::GetTextColor, &DcState::textColor, CLR_INVALID);
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  return platform::gdi::ExchangeState<COLORREF>(dc, Call::SetBkColor, &DcState::bkColor, color, CLR_INVALID);
}

// GDI_ERROR marks an unknown handle here, since 0 is a usable alignment value.
UINT SetTextAlign(HDC dc, UINT align) {
  return platform::gdi::ExchangeState<UINT>(dc, Call::SetTextAlign, &DcState::textAlign, align, GDI_ERROR);
}

UINT GetTextAlign(HDC dc) {
  return platform::gdi::ReadState<UINT>(dc, Call::GetTextAlign, &DcState::textAlign, GDI_ERROR);
}

int SetBkMode(HDC dc, int mode) {
  // Checked before the handle is looked up, so a bad mode is neither stored nor counted.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return platform::gdi::ExchangeState<int>(dc, Call::SetBkMode, &DcState::bkMode, mode, 0);
}

int GetBkMode(HDC dc) {
  return platform::gdi::ReadState<int>(dc, Call::GetBkMode, &DcState::bkMode, 0);
}

BOOL PtInRect(const RECT* rect, POINT p) {
  if (rect == nullptr) return FALSE_;
  // Left and top belong to the rectangle, right and bottom do not: with 0..10 across, x = 9 is
  // inside and x = 10 is outside. Rectangles sharing an edge thus never both claim a point.
  return (p.x >= rect->left && p.x < rect->right && p.y >= rect->top && p.y < rect->bottom) ? TRUE_ : FALSE_;
}

BOOL DeleteDC(HDC dc) { return platform::gdi::DeleteDeviceContext(dc) ? TRUE_ : FALSE_; }

}  // extern "C"

namespace platform {

BOOL SetFont(HDC dc, const char* family, int pixelHeight) {
  auto* d = gdi::FindDeviceContext(dc);
  // The arguments are checked before either field is written, so a refused call leaves the old
  // font whole.
  if (d == nullptr || family == nullptr || pixelHeight <= 0) return FALSE_;
  d->Note(Call::SetFont);
  d->state.fontFamily = family;
  d->state.fontPixelHeight = pixelHeight;
  return TRUE_;
}

namespace gdi {

// Copies out the whole current state without adding to the call counts, so looking at it does not
// disturb a recording.
bool CurrentState(HDC dc, DcState* state) {
  auto* d = FindDeviceContext(dc);
  if (d == nullptr || state == nullptr) return false;
  *state = d->state;
  return true;
}

}  // namespace gdi
}  // namespace platform

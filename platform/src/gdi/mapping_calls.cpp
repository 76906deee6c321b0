// Mapping mode, window and viewport, and point conversion.
#include "gdi/device_context.hpp"
#include "gdi/mapping.hpp"
#include "platform/gdi.hpp"

using platform::gdi::Call;
using platform::gdi::DeviceContext;
using platform::gdi::FindDeviceContext;

namespace {

// These four accessors are passed as function pointers, so one setter or reader body serves both
// the window and the viewport.
SIZE& WindowExt(platform::gdi::DcState& s) { return s.windowExt; }
SIZE& ViewportExt(platform::gdi::DcState& s) { return s.viewportExt; }
POINT& WindowOrg(platform::gdi::DcState& s) { return s.windowOrg; }
POINT& ViewportOrg(platform::gdi::DcState& s) { return s.viewportOrg; }

BOOL SetExtentOf(HDC dc, Call call, SIZE& (*field)(platform::gdi::DcState&), int x, int y, SIZE* previous) {
  DeviceContext* d = FindDeviceContext(dc);
  if (d == nullptr) return FALSE_;
  d->Note(call);
  SIZE& extent = field(d->state);
  // Filled in before the mode and zero checks, so the caller gets the current extent even when the
  // new one is ignored or refused.
  if (previous != nullptr) *previous = extent;
  // The fixed modes keep their extents; only the anisotropic one takes them.
  if (d->state.mapMode != MM_ANISOTROPIC) return TRUE_;
  // Extents are divisors: the window's when mapping to device units, the viewport's when mapping
  // back. Zero is therefore refused on either axis, while negative values pass and flip the axis.
  if (x == 0 || y == 0) return FALSE_;
  extent = {x, y};
  return TRUE_;
}

// Origins are taken in both mapping modes, unlike extents, and need no range check because they
// are only added or subtracted.
BOOL SetOriginOf(HDC dc, Call call, POINT& (*field)(platform::gdi::DcState&), int x, int y, POINT* previous) {
  DeviceContext* d = FindDeviceContext(dc);
  if (d == nullptr) return FALSE_;
  d->Note(call);
  POINT& origin = field(d->state);
  if (previous != nullptr) *previous = origin;
  origin = {x, y};
  return TRUE_;
}

// T is SIZE or POINT, deduced from the accessor. A null `out` is refused before the call is
// counted.
template <typename T>
BOOL Read(HDC dc, Call call, T& (*field)(platform::gdi::DcState&), T* out) {
  DeviceContext* d = FindDeviceContext(dc);
  if (d == nullptr || out == nullptr) return FALSE_;
  d->Note(call);
  *out = field(d->state);
  return TRUE_;
}

}  // namespace

extern "C" {

int SetMapMode(HDC dc, int mode) {
  DeviceContext* d = FindDeviceContext(dc);
  // Other modes are refused with 0, leaving the state and the counts as they were.
  if (d == nullptr || (mode != MM_TEXT && mode != MM_ANISOTROPIC)) return 0;
  d->Note(Call::SetMapMode);
  const int previous = d->state.mapMode;
  d->state.mapMode = mode;
  // SetExtentOf ignores new extents in this mode, so the 1:1 scale has to be set here. The origins
  // stay, so MM_TEXT can still shift points. Going to MM_ANISOTROPIC keeps the extents in place
  // until the caller sets others.
  if (mode == MM_TEXT) {
    d->state.windowExt = {1, 1};
    d->state.viewportExt = {1, 1};
  }
  return previous;
}

int GetMapMode(HDC dc) {
  DeviceContext* d = FindDeviceContext(dc);
  if (d == nullptr) return 0;
  d->Note(Call::GetMapMode);
  return d->state.mapMode;
}

BOOL SetWindowExtEx(HDC dc, int x, int y, SIZE* previous) {
  return SetExtentOf(dc, Call::SetWindowExtEx, WindowExt, x, y, previous);
}
BOOL SetViewportExtEx(HDC dc, int x, int y, SIZE* previous) {
  return SetExtentOf(dc, Call::SetViewportExtEx, ViewportExt, x, y, previous);
}
BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous) {
  return SetOriginOf(dc, Call::SetWindowOrgEx, WindowOrg, x, y, previous);
}
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous) {
  return SetOriginOf(dc, Call::SetViewportOrgEx, ViewportOrg, x, y, previous);
}
BOOL GetWindowExtEx(HDC dc, SIZE* extent) { return Read(dc, Call::GetWindowExtEx, WindowExt, extent); }
BOOL GetViewportExtEx(HDC dc, SIZE* extent) { return Read(dc, Call::GetViewportExtEx, ViewportExt, extent); }
BOOL GetWindowOrgEx(HDC dc, POINT* origin) { return Read(dc, Call::GetWindowOrgEx, WindowOrg, origin); }
BOOL GetViewportOrgEx(HDC dc, POINT* origin) { return Read(dc, Call::GetViewportOrgEx, ViewportOrg, origin); }

BOOL LPtoDP(HDC dc, POINT* points, int count) {
  DeviceContext* d = FindDeviceContext(dc);
  // A null array is accepted when count is 0; that call succeeds, converts nothing and is still
  // counted.
  if (d == nullptr || (points == nullptr && count > 0) || count < 0) return FALSE_;
  d->Note(Call::LPtoDP);
  // Each point is overwritten with its result, so a caller who still needs the logical values must
  // copy them first.
  for (int i = 0; i < count; ++i) points[i] = platform::gdi::LogicalToDevice(d->state, points[i]);
  return TRUE_;
}

BOOL DPtoLP(HDC dc, POINT* points, int count) {
  DeviceContext* d = FindDeviceContext(dc);
  if (d == nullptr || (points == nullptr && count > 0) || count < 0) return FALSE_;
  d->Note(Call::DPtoLP);
  // Rounding means a round trip through LPtoDP may not return the same point: with window extent
  // 100, viewport extent 50 and zero origins, logical 3 becomes 1.5, rounded to device 2, which
  // comes back as 4.
  for (int i = 0; i < count; ++i) points[i] = platform::gdi::DeviceToLogical(d->state, points[i]);
  return TRUE_;
}

}  // extern "C"

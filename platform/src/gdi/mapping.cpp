/*
 * Converts points, sizes and rectangles between logical and device units, using the window and
 * viewport origins and extents of a DcState. Both point directions share one formula with the two
 * sides swapped, and each result is rounded and clamped to a LONG. The rectangle helpers treat
 * right and bottom as exclusive.
 */
#include "gdi/mapping.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace platform::gdi {

namespace {

// Rounded to the nearest whole number (halves away from zero) and held
// within the 32-bit range, so no mapping is undefined however odd its values.
LONG ToLong(double v) {
  constexpr double lo = std::numeric_limits<LONG>::min();
  constexpr double hi = std::numeric_limits<LONG>::max();
  // Clamping would let a NaN through, and casting one to an integer is undefined.
  if (std::isnan(v)) return 0;
  return static_cast<LONG>(std::clamp(std::round(v), lo, hi));
}

LONG Map(LONG value, LONG fromOrigin, LONG fromExtent, LONG toExtent, LONG toOrigin) {
  // Doubles keep the difference and product from overflowing. With value 50, origin 10, extents
  // 100 to 200 and target origin 5, this gives 40 * 200 / 100 = 80, then 85.
  const double scaled = (static_cast<double>(value) - fromOrigin) * toExtent / fromExtent;
  return ToLong(scaled + toOrigin);
}

}  // namespace

POINT LogicalToDevice(const DcState& s, POINT p) {
  return {Map(p.x, s.windowOrg.x, s.windowExt.cx, s.viewportExt.cx, s.viewportOrg.x),
          Map(p.y, s.windowOrg.y, s.windowExt.cy, s.viewportExt.cy, s.viewportOrg.y)};
}

POINT DeviceToLogical(const DcState& s, POINT p) {
  return {Map(p.x, s.viewportOrg.x, s.viewportExt.cx, s.windowExt.cx, s.windowOrg.x),
          Map(p.y, s.viewportOrg.y, s.viewportExt.cy, s.windowExt.cy, s.windowOrg.y)};
}

SIZE DeviceSizeToLogical(const DcState& s, SIZE d) {
  // A negative extent flips an axis but must not make a size negative: 30 device units with window
  // 100 and viewport -200 give 15.
  const double cx = static_cast<double>(d.cx) * std::abs(static_cast<double>(s.windowExt.cx)) /
                    std::abs(static_cast<double>(s.viewportExt.cx));
  const double cy = static_cast<double>(d.cy) * std::abs(static_cast<double>(s.windowExt.cy)) /
                    std::abs(static_cast<double>(s.viewportExt.cy));
  return {ToLong(cx), ToLong(cy)};
}

RECT LogicalRectToDevice(const DcState& s, const RECT& r) {
  // A negative extent can swap the mapped corners, hence the min and max below.
  const POINT a = LogicalToDevice(s, {r.left, r.top});
  const POINT b = LogicalToDevice(s, {r.right, r.bottom});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  // Rectangles that don't overlap would leave left beyond right; every empty result becomes the
  // same zero rectangle.
  if (IsEmpty(r)) r = {0, 0, 0, 0};
  return r;
}

bool IsEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

}  // namespace platform::gdi

#include "results/drawing/label_position.hpp"

#include <cmath>
#include <limits>
#include <type_traits>

#include "platform/gdi.hpp"
#include "results/label_drawing.hpp"
#include "server/variant.hpp"

namespace quillet {

std::int32_t ScaleByShift(std::int64_t difference, std::int32_t shift) {
  if (shift > 0) {
    // Arithmetic right shift: rounds towards minus infinity. Shifting by the
    // width or more leaves only the sign.
    if (shift >= 63) return difference < 0 ? -1 : 0;
    return drawing::Low32(difference >> shift);
  }
  // Left shift done on the unsigned pattern, so negative differences and
  // overflowing ones wrap instead of being undefined.
  const std::uint64_t by = 0u - static_cast<std::uint64_t>(static_cast<std::int64_t>(shift));
  if (by >= 64) return 0;
  return drawing::Low32(static_cast<std::int64_t>(static_cast<std::uint64_t>(difference) << by));
}

namespace drawing {

namespace {

// A floating-point value cut towards zero to a whole number held within
// [lo, hi]; nothing for NaN.
template <typename Int>
std::optional<Int> CutTowardsZero(double v) {
  if (std::isnan(v)) return std::nullopt;
  constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
  constexpr double hi = static_cast<double>(std::numeric_limits<Int>::max());
  if (v <= lo) return std::numeric_limits<Int>::min();
  if (v >= hi) return std::numeric_limits<Int>::max();
  return static_cast<Int>(v);
}

// a - b in the width of the request's visible limits, wrapping like the
// host's own arithmetic instead of overflowing.
using Limit = variant::Policy::LabelLimit;
static_assert(std::is_same_v<Limit, decltype(hostapi::LabelDrawRequest::xmin)>);
std::int64_t WrappingDifference(std::int64_t a, std::int64_t b) {
  using Bits = std::make_unsigned_t<Limit>;
  return static_cast<Limit>(static_cast<Bits>(a) - static_cast<Bits>(b));
}

}  // namespace

std::optional<LogicalPoint> VisiblePosition(const RetResult& result, const hostapi::LabelDrawRequest& request) {
  const auto t = CutTowardsZero<std::int32_t>(static_cast<double>(request.timeScale) * result.retentionTime);
  if (!t || *t < request.xmin || *t > request.xmax) return std::nullopt;
  const double abundance = result.abundance;
  if (std::isnan(abundance) || abundance < static_cast<double>(request.ymin) ||
      abundance > static_cast<double>(request.ymax)) {
    return std::nullopt;
  }
  const auto a = CutTowardsZero<std::int64_t>(abundance);
  return LogicalPoint{ScaleByShift(WrappingDifference(*t, request.xmin), request.xShift),
                      ScaleByShift(WrappingDifference(*a, request.ymin), request.yShift)};
}

UINT EdgeAwareAlignment(std::int64_t x, std::int64_t half, std::int64_t left, std::int64_t right) {
  if (x - half - 1 < left) return TA_BOTTOM | TA_LEFT;
  if (x + half + 1 > right) return TA_BOTTOM | TA_RIGHT;
  return TA_BOTTOM | TA_CENTER;
}

}  // namespace drawing
}  // namespace quillet

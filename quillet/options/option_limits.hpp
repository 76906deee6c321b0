#pragma once
// Keeping option values inside their ranges.
#include <cmath>

namespace quillet {

// `value` limited to [low, high]; NaN, which no comparison orders, gives `low`.
inline double LimitTo(double value, double low, double high) {
  if (std::isnan(value) || value < low) return low;
  if (value > high) return high;
  return value;
}

}  // namespace quillet

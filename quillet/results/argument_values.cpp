/*
 * Turns the doubles that commands receive into the numbers kept in results, with NaN and range
 * tests ahead of each cast to a 32-bit integer, since casting a value that does not fit is
 * undefined.
 */
#include "results/argument_values.hpp"

#include <cmath>
#include <limits>

namespace quillet {
namespace {
constexpr double kInt32Max = static_cast<double>(std::numeric_limits<std::int32_t>::max());
constexpr double kInt32Min = static_cast<double>(std::numeric_limits<std::int32_t>::min());
}  // namespace

double ResultAbundance(double value) {
  if (std::isnan(value)) return 0.0;
  if (value > kInt32Max) return kInt32Max;
  if (value < 0.0) return 0.0;
  return std::trunc(value + 0.5);
}

std::int32_t ItemAbundance(double value) {
  // The half is added whatever the sign, so 2.5 gives 3 but -2.3 gives -1.
  const double whole = std::trunc(value + 0.5);
  if (std::isnan(whole)) return 0;
  if (whole >= kInt32Max) return std::numeric_limits<std::int32_t>::max();
  if (whole <= kInt32Min) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(whole);
}

std::int32_t Charge(double value) {
  if (value >= 0.0 && value <= kInt32Max) return static_cast<std::int32_t>(value);
  return 0;
}

std::optional<std::int32_t> WholeNumber(double value) {
  if (value > 0.0 && value <= kInt32Max) return static_cast<std::int32_t>(value);
  return std::nullopt;
}

}  // namespace quillet

#include "results/result_key.hpp"

#include <cmath>
#include <limits>
#include <type_traits>

#include "hostapi/pellimar.hpp"

namespace quillet {
namespace {

// Not used by the older-host build, whose keys are the times themselves.
[[maybe_unused]] std::int32_t MakeHundredthsKey(double retentionTime) {
  using Key = std::int32_t;
  const double hundredths = Round(retentionTime * 100.0);
  // A key is 32 bits: a time past its range is pinned to the nearest end
  // instead of being converted with undefined behaviour.
  if (std::isnan(hundredths)) return 0;
  if (hundredths >= static_cast<double>(std::numeric_limits<Key>::max())) return std::numeric_limits<Key>::max();
  if (hundredths <= static_cast<double>(std::numeric_limits<Key>::min())) return std::numeric_limits<Key>::min();
  return static_cast<Key>(hundredths);
}

}  // namespace

ResultKey MakeResultKey(double retentionTime) {
  if constexpr (std::is_floating_point_v<ResultKey>) {
    return static_cast<ResultKey>(retentionTime);
  } else {
    return MakeHundredthsKey(retentionTime);
  }
}

}  // namespace quillet

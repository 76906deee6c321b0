#include "results/result_key.hpp"

#include <cmath>
#include <limits>

#include "hostapi/pellimar.hpp"

namespace quillet {

ResultKey MakeResultKey(double retentionTime) {
  const double hundredths = Round(retentionTime * 100.0);
  // A key is 32 bits: a time past its range is pinned to the nearest end
  // instead of being converted with undefined behaviour.
  if (std::isnan(hundredths)) return 0;
  if (hundredths >= static_cast<double>(std::numeric_limits<ResultKey>::max()))
    return std::numeric_limits<ResultKey>::max();
  if (hundredths <= static_cast<double>(std::numeric_limits<ResultKey>::min()))
    return std::numeric_limits<ResultKey>::min();
  return static_cast<ResultKey>(hundredths);
}

}  // namespace quillet

/*
 * Scans the profile once, left to right, keeping each rise that is followed by a fall and refining
 * single-point tops with a parabola.
 */
#include "integration/profile_centroids.hpp"

#include <algorithm>

#include "integration/three_point_parabola.hpp"

namespace host::integration {

std::vector<Centroid> CentroidProfile(std::span<const double> mz, std::span<const double> y) {
  std::vector<Centroid> peaks;
  const std::size_t n = std::min(mz.size(), y.size());
  for (std::size_t i = 1; i + 1 < n;) {
    // Negated comparisons also skip a NaN, which compares false.
    if (!(y[i] > y[i - 1]) || !(y[i] > 0)) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end + 1 < n && y[end + 1] == y[i]) ++end;
    // A run that climbs again or reaches the last point is no maximum: in 1, 3, 3, 5, 2 only the 5
    // counts.
    if (end + 1 >= n || !(y[end + 1] < y[i])) {
      i = end + 1;
      continue;
    }
    if (end == i) {
      const auto v = ParabolaApex(mz[i - 1], y[i - 1], mz[i], y[i], mz[i + 1], y[i + 1]);
      // Without a vertex, the sampled point itself stands.
      peaks.push_back(v ? Centroid{v->x, v->y} : Centroid{mz[i], y[i]});
    } else {
      // A flat top: its middle, at its height.
      peaks.push_back({(mz[i] + mz[end]) / 2, y[i]});
    }
    i = end + 1;
  }
  return peaks;
}

}  // namespace host::integration

#include "spectra/profile_centroids.hpp"

#include <algorithm>

#include "curve_fits/gaussian_fit.hpp"
#include "curve_fits/three_point_parabola.hpp"
#include "spectra/profile_noise.hpp"

namespace host::spectra {
namespace {

// Half the peak-to-peak noise, in standard deviations of white noise: the
// unit of the S/N = 2H/h the noise threshold is given in.
constexpr double kHalfPeakToPeakPerSigma = 3;

// A local maximum: its top runs from `left` to `right` (a flat top's
// points, else one point).
struct Maximum {
  std::size_t left;
  std::size_t right;
};

std::vector<Maximum> LocalMaxima(std::span<const double> y) {
  std::vector<Maximum> maxima;
  const std::size_t n = y.size();
  for (std::size_t i = 1; i + 1 < n;) {
    if (!(y[i] > y[i - 1]) || !(y[i] > 0)) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end + 1 < n && y[end + 1] == y[i]) ++end;
    if (end + 1 < n && y[end + 1] < y[i]) maxima.push_back({i, end});
    i = end + 1;
  }
  return maxima;
}

// Whether the side of a maximum of height `top` that starts at `from` and
// steps by `step` falls by `drop` before it meets a higher point; the end of
// the spectrum counts as the lowest point seen on the way. The walk stops as
// soon as the answer is known, so it costs the distance to that point, not
// to the higher peak.
bool FallsBy(std::span<const double> y, std::size_t from, std::ptrdiff_t step, double top, double drop) {
  const double floor = top - drop;
  for (std::ptrdiff_t j = static_cast<std::ptrdiff_t>(from);; j += step) {
    if (j < 0 || j >= static_cast<std::ptrdiff_t>(y.size())) return false;
    const double v = y[static_cast<std::size_t>(j)];
    if (v <= floor) return true;
    if (v > top) return false;
  }
}

// The prominence test: the maximum stands `drop` above the lowest points
// that part it from every higher point on both sides. A side that reaches
// the end of the spectrum without a higher point passes when it fell by
// `drop` on the way.
bool StandsClear(std::span<const double> y, const Maximum& m, double drop) {
  const double top = y[m.left];
  return FallsBy(y, m.left - 1, -1, top, drop) && FallsBy(y, m.right + 1, 1, top, drop);
}

// The centroid of the maximum `m`, whose points may reach from `low` to
// `high` (its valleys with the neighbouring peaks).
Centroid Measure(std::span<const double> mz, std::span<const double> y, const Maximum& m, std::size_t low,
                 std::size_t high, double share) {
  const double top = y[m.left];
  const double least = share * top;
  std::size_t first = m.left, last = m.right;
  while (first > low && y[first - 1] >= least) --first;
  while (last < high && y[last + 1] >= least) ++last;
  // Fewer than three points so high (a narrow peak): its apex and the
  // neighbour on each side.
  if (first == m.left) first = m.left - 1;
  if (last == m.right) last = m.right + 1;
  if (m.left == m.right) {
    if (auto g = curve_fits::FitGaussian(mz, y, first, last)) return {g->centre, g->height};
    if (auto v =
            curve_fits::ParabolaApex(mz[m.left - 1], y[m.left - 1], mz[m.left], top, mz[m.left + 1], y[m.left + 1])) {
      return {v->x, v->y};
    }
    return {mz[m.left], top};
  }
  // A flat top (a detector's saturated or clipped top): its middle.
  return {(mz[m.left] + mz[m.right]) / 2, top};
}

}  // namespace

std::vector<Centroid> CentroidProfile(std::span<const double> mz, std::span<const double> intensities,
                                      const CentroidSettings& settings) {
  const std::size_t n = std::min(mz.size(), intensities.size());
  const std::span<const double> x = mz.first(n);
  const std::span<const double> y = intensities.first(n);
  const double drop = settings.signalToNoise * kHalfPeakToPeakPerSigma * ProfileNoise(y);
  std::vector<Maximum> peaks;
  for (const Maximum& m : LocalMaxima(y)) {
    if (drop <= 0 || StandsClear(y, m, drop)) peaks.push_back(m);
  }
  // Each peak's points reach to its valleys, the lowest points between it
  // and its neighbours, so that no two fits share a point.
  std::vector<std::size_t> valleys(peaks.size() + 1);
  valleys.front() = 0;
  valleys.back() = n == 0 ? 0 : n - 1;
  for (std::size_t k = 1; k < peaks.size(); ++k) {
    const auto from = y.begin() + static_cast<std::ptrdiff_t>(peaks[k - 1].right);
    const auto to = y.begin() + static_cast<std::ptrdiff_t>(peaks[k].left) + 1;
    valleys[k] = static_cast<std::size_t>(std::min_element(from, to) - y.begin());
  }
  std::vector<Centroid> centroids;
  centroids.reserve(peaks.size());
  for (std::size_t k = 0; k < peaks.size(); ++k) {
    centroids.push_back(Measure(x, y, peaks[k], valleys[k], valleys[k + 1], settings.fitShare));
  }
  return centroids;
}

}  // namespace host::spectra

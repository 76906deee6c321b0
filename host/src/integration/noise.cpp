#include "integration/noise.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace host::integration {
namespace {

// Standard deviations of a normal distribution per median and per mean absolute deviation.
constexpr double kPerMedianDeviation = 1.482602218505602;
constexpr double kPerMeanDeviation = 1.2533141373155001;  // sqrt(pi / 2)

double Median(std::span<double> values) {
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  if (values.size() % 2 == 1) return *middle;
  const double upper = *middle;
  const double lower = *std::max_element(values.begin(), middle);
  return (lower + upper) / 2;
}

// The standard deviation of normal values of which these are a sample,
// from their median absolute deviation, or their mean absolute deviation
// where most are alike. Reorders `values`.
struct Deviations {
  double median = 0;  // as standard deviations
  double mean = 0;
};
Deviations AbsoluteDeviations(std::span<double> values) {
  if (values.empty()) return {};
  const double centre = Median(values);
  double meanDeviation = 0;
  for (double& v : values) {
    v = std::fabs(v - centre);
    meanDeviation += v;
  }
  meanDeviation /= static_cast<double>(values.size());
  return {kPerMedianDeviation * Median(values), kPerMeanDeviation * meanDeviation};
}

double RobustDeviation(std::span<double> values) {
  const Deviations d = AbsoluteDeviations(values);
  return d.median > 0 ? d.median : d.mean;
}

// A band's noise: the larger of the two. On normal noise they agree; the
// noise of counts that are often zero has a small median deviation (half
// its points sit on the zeros) but not a small mean one.
double BandDeviation(std::span<double> values) {
  const Deviations d = AbsoluteDeviations(values);
  return std::max(d.median, d.mean);
}

// The intensity bands: this many across the range, on a scale that is even
// near the lowest intensity (within a thousandth of the range) and even in
// the logarithm above it, as the noise of a counting detector grows; joined
// until each holds enough points for its median to be steady.
constexpr double kFinestBand = 1e-3;
constexpr double kFinestBandInNoise = 4;
constexpr std::size_t kSamplePoints = 8192;
constexpr std::size_t kLeastPointsInBand = 48;
constexpr double kLeastRelativeNoise = 1e-6;

}  // namespace

double EstimateNoise(std::span<const double> signal) {
  if (signal.size() < 3) return 0;
  std::vector<double> differences(signal.size() - 1);
  for (std::size_t i = 0; i + 1 < signal.size(); ++i) differences[i] = signal[i + 1] - signal[i];
  return RobustDeviation(differences) / std::sqrt(2.0);
}

NoiseByIntensity::NoiseByIntensity(std::span<const double> level, std::span<const double> residual,
                                   double keptVariance) {
  const std::size_t n = std::min(level.size(), residual.size());
  if (n == 0 || !(keptVariance > 0)) return;
  const auto [lowest, highest] = std::minmax_element(level.begin(), level.begin() + static_cast<std::ptrdiff_t>(n));
  low_ = *lowest;
  const double range = *highest - *lowest;
  // The finest band is wider than the noise spreads the smoothed intensity
  // (four of the whole signal's noise deviations, from a sample of its
  // points): else the stretches where the noise happens to be small (runs
  // of zero counts) would make bands of their own and take the baseline's
  // noise for theirs.
  std::vector<double> sample;
  const std::size_t stride = std::max<std::size_t>(1, n / kSamplePoints);
  for (std::size_t i = 0; i < n; i += stride) sample.push_back(residual[i]);
  const double overall = BandDeviation(sample) / std::sqrt(keptVariance);
  unit_ = std::max(range > 0 ? range * kFinestBand : 1.0, kFinestBandInNoise * overall);
  step_ = std::asinh(range / unit_) / kBands;
  // The bands' upper bounds, so that each point's band is a search, not a
  // logarithm.
  for (std::size_t b = 0; b + 1 < kBands; ++b) {
    upper_[b] = low_ + unit_ * std::sinh(static_cast<double>(b + 1) * step_);
  }
  upper_[kBands - 1] = std::numeric_limits<double>::infinity();
  // The residuals laid out band by band (a counting sort), each band's in
  // time order.
  std::vector<std::uint8_t> band(n);
  std::vector<std::size_t> start(kBands + 1, 0);
  for (std::size_t i = 0; i < n; ++i) {
    band[i] = static_cast<std::uint8_t>(Band(level[i]));
    ++start[band[i] + 1];
  }
  for (std::size_t b = 0; b < kBands; ++b) start[b + 1] += start[b];
  std::vector<double> sorted(n);
  std::vector<std::size_t> next(start.begin(), start.end() - 1);
  for (std::size_t i = 0; i < n; ++i) sorted[next[band[i]]++] = residual[i];

  // Bands joined from the lowest up until each holds enough points; a
  // short last one joins the one below it.
  const double scale = 1 / std::sqrt(keptVariance);
  sigma_.assign(kBands, 0);
  std::size_t from = 0;
  std::vector<std::pair<std::size_t, std::size_t>> joined;  // band ranges [first, last)
  for (std::size_t b = 0; b < kBands; ++b) {
    if (start[b + 1] - start[from] >= kLeastPointsInBand || b + 1 == kBands) {
      joined.emplace_back(from, b + 1);
      from = b + 1;
    }
  }
  if (joined.size() > 1 && start[joined.back().second] - start[joined.back().first] < kLeastPointsInBand) {
    joined[joined.size() - 2].second = joined.back().second;
    joined.pop_back();
  }
  // Each joined band's variance, weighted by its points, made to rise with
  // the intensity by pooling neighbours that do not (pool adjacent
  // violators): a band of few points whose noise stands out is pooled with
  // the many above it rather than lifting them all.
  struct Pool {
    double variance, weight;
    std::size_t first, last;  // band range [first, last)
  };
  std::vector<Pool> pools;
  for (const auto& [first, last] : joined) {
    // A band's deviation from an even sample of its points: a few thousand
    // tell it as well as a million.
    const std::size_t count = start[last] - start[first];
    const std::size_t every = std::max<std::size_t>(1, count / kSamplePoints);
    std::vector<double> points;
    for (std::size_t k = start[first]; k < start[last]; k += every) points.push_back(sorted[k]);
    const double sigma = scale * BandDeviation(points);
    pools.push_back({sigma * sigma, static_cast<double>(std::max<std::size_t>(1, count)), first, last});
    while (pools.size() > 1 && pools[pools.size() - 2].variance > pools.back().variance) {
      Pool& below = pools[pools.size() - 2];
      const Pool& above = pools.back();
      below.variance = (below.variance * below.weight + above.variance * above.weight) / (below.weight + above.weight);
      below.weight += above.weight;
      below.last = above.last;
      pools.pop_back();
    }
  }
  // A noise-free signal keeps a noise of rounding and of the smoothings'
  // ripple; below this share of the largest intensity there is none to
  // tell.
  const double floor = kLeastRelativeNoise * std::max(std::fabs(*lowest), std::fabs(*highest));
  for (const Pool& p : pools) {
    for (std::size_t b = p.first; b < p.last; ++b) sigma_[b] = std::max(floor, std::sqrt(p.variance));
  }
}

std::size_t NoiseByIntensity::Band(double intensity) const {
  return static_cast<std::size_t>(std::upper_bound(upper_.begin(), upper_.end() - 1, intensity) - upper_.begin());
}

double NoiseByIntensity::At(double intensity) const {
  if (sigma_.empty()) return 0;
  return sigma_[Band(intensity)];
}

}  // namespace host::integration

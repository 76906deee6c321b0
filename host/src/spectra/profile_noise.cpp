/*
 * Pools the absolute steps between neighbouring points of every full block that passes the maxima
 * count, then scales their median, or their mean when the median is 0, to one standard deviation.
 */
#include "spectra/profile_noise.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace host::spectra {
namespace {

constexpr std::size_t kBlockPoints = 32;
constexpr std::size_t kRoughMaxima = 5;

std::size_t MaximaIn(std::span<const double> y, std::size_t from, std::size_t to) {
  std::size_t count = 0;
  // The left neighbour may lie in the block before: from 32, points 32 to 62 are tested, the first
  // against point 31.
  for (std::size_t i = std::max<std::size_t>(from, 1); i + 1 < to && i + 1 < y.size(); ++i) {
    count += y[i] > y[i - 1] && y[i] > y[i + 1];
  }
  return count;
}

}  // namespace

double ProfileNoise(std::span<const double> y) {
  std::vector<double> steps;
  double sum = 0;
  // Points after the last full block are left out: 100 points give three blocks, and fewer than 32
  // give 0.
  for (std::size_t from = 0; from + kBlockPoints <= y.size(); from += kBlockPoints) {
    const std::size_t to = from + kBlockPoints;
    if (MaximaIn(y, from, to) < kRoughMaxima) continue;
    for (std::size_t i = from; i + 1 < to; ++i) {
      steps.push_back(std::fabs(y[i + 1] - y[i]));
      sum += steps.back();
    }
  }
  if (steps.empty()) return 0;
  // For a normal distribution of mean 0: the standard deviation per median
  // magnitude, and per mean magnitude (the square root of pi / 2).
  constexpr double kPerMedianMagnitude = 1.482602218505602;
  constexpr double kPerMeanMagnitude = 1.2533141373155001;
  // With an even count this is the upper of the two middle values.
  const auto middle = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2);
  std::nth_element(steps.begin(), middle, steps.end());
  const double spread =
      *middle > 0 ? kPerMedianMagnitude * *middle : kPerMeanMagnitude * sum / static_cast<double>(steps.size());
  return spread / std::sqrt(2.0);
}

}  // namespace host::spectra

#include "integration/savitzky_golay.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace host::integration {
namespace {

// The weights of the quadratic fit's centre value over offsets -m..m.
std::vector<double> Weights(std::size_t m) {
  const double h = static_cast<double>(m);
  const double norm = (2 * h + 1) * (2 * h - 1) * (2 * h + 3);
  std::vector<double> weights(2 * m + 1);
  for (std::size_t k = 0; k < weights.size(); ++k) {
    const double j = static_cast<double>(k) - h;
    weights[k] = (3 * (3 * h * h + 3 * h - 1) - 15 * j * j) / norm;
  }
  return weights;
}

double Weighted(std::span<const double> signal, std::size_t centre, const std::vector<double>& weights) {
  const std::size_t m = weights.size() / 2;
  double sum = 0;
  for (std::size_t k = 0; k < weights.size(); ++k) sum += weights[k] * signal[centre - m + k];
  return sum;
}

}  // namespace

std::vector<double> SmoothSavitzkyGolay(std::span<const double> signal, int width) {
  std::vector<double> smoothed(signal.begin(), signal.end());
  const std::size_t n = signal.size();
  const std::size_t half = static_cast<std::size_t>(std::max(width, 3) / 2);
  std::vector<std::vector<double>> edgeWeights(half + 1);
  for (std::size_t m = 1; m <= half; ++m) edgeWeights[m] = Weights(m);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t m = std::min({half, i, n - 1 - i});
    if (m >= 1) smoothed[i] = Weighted(signal, i, edgeWeights[m]);
  }
  return smoothed;
}

double SmoothedNoiseShare(int width) {
  const std::size_t half = static_cast<std::size_t>(std::max(width, 3) / 2);
  double sum = 0;
  for (const double w : Weights(half)) sum += w * w;
  return std::sqrt(sum);
}

}  // namespace host::integration

#include "integration/noise.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace host::integration {
namespace {

double Median(std::vector<double>& values) {
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  if (values.size() % 2 == 1) return *middle;
  const double upper = *middle;
  const double lower = *std::max_element(values.begin(), middle);
  return (lower + upper) / 2;
}

}  // namespace

double EstimateNoise(std::span<const double> signal) {
  if (signal.size() < 3) return 0;
  std::vector<double> differences(signal.size() - 1);
  for (std::size_t i = 0; i + 1 < signal.size(); ++i) differences[i] = signal[i + 1] - signal[i];
  std::vector<double> deviations = differences;
  const double centre = Median(deviations);
  double meanDeviation = 0;
  for (std::size_t i = 0; i < differences.size(); ++i) {
    deviations[i] = std::fabs(differences[i] - centre);
    meanDeviation += deviations[i];
  }
  meanDeviation /= static_cast<double>(deviations.size());
  // Standard deviations of a normal distribution per median and per mean absolute deviation.
  constexpr double kPerMedianDeviation = 1.482602218505602;
  constexpr double kPerMeanDeviation = 1.2533141373155001;  // sqrt(pi / 2)
  const double median = Median(deviations);
  const double spread = median > 0 ? kPerMedianDeviation * median : kPerMeanDeviation * meanDeviation;
  return spread / std::sqrt(2.0);
}

}  // namespace host::integration

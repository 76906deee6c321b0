// Finding peaks on the smoothed signal: prominent maxima, their limits and
// widths, and their boundaries.
#include <algorithm>
#include <cmath>

#include "integration/integration_steps.hpp"

namespace host::integration {
namespace {

// For each point, the lowest value since the nearest point before it that
// is strictly higher (or since the start), in one pass with a stack whose
// entries are ever higher points, each with the lowest value of its stretch.
std::vector<double> LowestSinceHigher(std::span<const double> s, bool backwards) {
  const std::size_t n = s.size();
  std::vector<double> lowest(n);
  std::vector<std::pair<std::size_t, double>> stack;  // index, lowest of (previous entry, index]
  for (std::size_t step = 0; step < n; ++step) {
    const std::size_t i = backwards ? n - 1 - step : step;
    double low = s[i];
    while (!stack.empty() && s[stack.back().first] <= s[i]) {
      low = std::min(low, stack.back().second);
      stack.pop_back();
    }
    lowest[i] = low;
    stack.emplace_back(i, low);
  }
  return lowest;
}

}  // namespace

std::vector<std::size_t> ProminentMaxima(std::span<const double> s, double least) {
  std::vector<std::size_t> apexes;
  if (s.size() < 3) return apexes;
  const std::vector<double> left = LowestSinceHigher(s, false);
  const std::vector<double> right = LowestSinceHigher(s, true);
  for (std::size_t i = 1; i + 1 < s.size();) {
    if (!(s[i] > s[i - 1])) {
      ++i;
      continue;
    }
    // A flat top counts once, at its middle, when it falls on the far side.
    std::size_t end = i;
    while (end + 1 < s.size() && s[end + 1] == s[i]) ++end;
    if (end + 1 < s.size() && s[end + 1] < s[i]) {
      const std::size_t apex = i + (end - i) / 2;
      const double prominence = s[apex] - std::max(left[i], right[end]);
      if (prominence >= least) apexes.push_back(apex);
    }
    i = end + 1;
  }
  return apexes;
}

std::vector<FoundPeak> PlacePeaks(std::span<const double> s, const std::vector<std::size_t>& apexes) {
  std::vector<FoundPeak> peaks(apexes.size());
  for (std::size_t k = 0; k < apexes.size(); ++k) {
    FoundPeak& p = peaks[k];
    p.apex = apexes[k];
    p.lowLimit = k == 0 ? 0 : peaks[k - 1].highLimit;
    p.highLimit = s.size() - 1;
    if (k + 1 < apexes.size()) {
      const auto from = s.begin() + static_cast<std::ptrdiff_t>(apexes[k]);
      const auto to = s.begin() + static_cast<std::ptrdiff_t>(apexes[k + 1]) + 1;
      p.highLimit = static_cast<std::size_t>(std::min_element(from, to) - s.begin());
    }
  }
  for (FoundPeak& p : peaks) {
    // Half height above the higher limit, as prominence is measured.
    const double half = (s[p.apex] + std::max(s[p.lowLimit], s[p.highLimit])) / 2;
    std::size_t low = p.apex, high = p.apex;
    while (low > p.lowLimit && s[low] > half) --low;
    while (high < p.highLimit && s[high] > half) ++high;
    p.widthPoints = static_cast<double>(high - low);
    p.halfLow = low;
    p.halfHigh = high;
  }
  return peaks;
}

namespace {

// From the apex towards `limit`: the lowest point before the signal rises
// clearly again (by `rise`) or stays above it for `patience` points.
std::size_t Walk(std::span<const double> s, std::size_t apex, std::size_t limit, double rise, std::size_t patience) {
  std::size_t lowest = apex;
  std::size_t j = apex;
  while (j != limit) {
    j = j < limit ? j + 1 : j - 1;
    if (s[j] < s[lowest]) {
      lowest = j;
    } else if (s[j] - s[lowest] > rise) {
      break;
    }
    const std::size_t since = j > lowest ? j - lowest : lowest - j;
    if (since >= patience) break;
  }
  return lowest;
}

}  // namespace

void FindBoundaries(std::span<const double> s, double noise, std::size_t patience, std::vector<FoundPeak>& peaks) {
  // The signal has risen again clearly, past a boundary, once it stands
  // this many noise deviations above its lowest point.
  constexpr double kClearRiseInNoise = 2;
  const double clearRise = kClearRiseInNoise * noise;
  for (FoundPeak& p : peaks) {
    const std::size_t wait = std::max(patience, static_cast<std::size_t>(std::lround(p.widthPoints)));
    p.first = Walk(s, p.apex, p.lowLimit, clearRise, wait);
    p.last = Walk(s, p.apex, p.highLimit, clearRise, wait);
    p.firstAtValley = p.first == p.lowLimit && p.lowLimit != 0;
    p.lastAtValley = p.last == p.highLimit && p.highLimit != s.size() - 1;
  }
}

}  // namespace host::integration

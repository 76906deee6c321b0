// Finding peaks on the smoothed signal: local maxima and their prominence,
// their limits and widths, and their boundaries.
#include <algorithm>
#include <cmath>

#include "integration/integration_steps.hpp"

namespace host::integration {
namespace {

// For each point, the lowest point since the nearest point before it that
// is strictly higher (or since the start), in one pass with a stack whose
// entries are ever higher points, each with the lowest point of its stretch.
std::vector<std::size_t> LowestSinceHigher(std::span<const double> s, bool backwards) {
  const std::size_t n = s.size();
  std::vector<std::size_t> lowest(n);
  std::vector<std::pair<std::size_t, std::size_t>> stack;  // index, lowest of (previous entry, index]
  for (std::size_t step = 0; step < n; ++step) {
    const std::size_t i = backwards ? n - 1 - step : step;
    std::size_t low = i;
    while (!stack.empty() && s[stack.back().first] <= s[i]) {
      if (s[stack.back().second] < s[low]) low = stack.back().second;
      stack.pop_back();
    }
    lowest[i] = low;
    stack.emplace_back(i, low);
  }
  return lowest;
}

}  // namespace

std::vector<Maximum> LocalMaxima(std::span<const double> s, double least) {
  std::vector<Maximum> maxima;
  if (s.size() < 3) return maxima;
  // The signal's turning points with its ends, each a turn only once the
  // signal has come back from it by more than `least` (a flat top or
  // bottom counts once, at its middle): the lowest point between two
  // points is one of them, so prominences of at least `least` are found on
  // these alone, however long the signal and however it wiggles.
  std::vector<std::size_t> turns = {0};
  std::vector<bool> top = {false};
  std::size_t extreme = 0, flatEnd = 0;  // the running extreme, and where its flat run ends
  bool rising = true;
  for (std::size_t i = 1; i < s.size(); ++i) {
    if (s[i] == s[extreme] && flatEnd + 1 == i) {
      flatEnd = i;
    } else if (rising ? s[i] > s[extreme] : s[i] < s[extreme]) {
      extreme = flatEnd = i;
    } else if (rising ? s[extreme] - s[i] > least : s[i] - s[extreme] > least) {
      turns.push_back(extreme + (flatEnd - extreme) / 2);
      top.push_back(rising);
      rising = !rising;
      extreme = flatEnd = i;
    }
  }
  turns.push_back(s.size() - 1);
  top.push_back(false);
  std::vector<double> values(turns.size());
  for (std::size_t k = 0; k < turns.size(); ++k) values[k] = s[turns[k]];
  const std::vector<std::size_t> left = LowestSinceHigher(values, false);
  const std::vector<std::size_t> right = LowestSinceHigher(values, true);
  for (std::size_t k = 1; k + 1 < turns.size(); ++k) {
    if (!top[k]) continue;
    const std::size_t before = turns[left[k]], after = turns[right[k]];
    const std::size_t base = s[before] >= s[after] ? before : after;
    maxima.push_back({turns[k], s[turns[k]] - s[base], s[base], before, after});
  }
  return maxima;
}

void MeasureHalfWidth(std::span<const double> s, FoundPeak& p) {
  // Half height above the higher of the lowest points on either side
  // within the limits, as prominence is measured.
  const auto begin = s.begin();
  const double lowBefore = *std::min_element(begin + static_cast<std::ptrdiff_t>(p.lowLimit),
                                             begin + static_cast<std::ptrdiff_t>(p.apex) + 1);
  const double lowAfter = *std::min_element(begin + static_cast<std::ptrdiff_t>(p.apex),
                                            begin + static_cast<std::ptrdiff_t>(p.highLimit) + 1);
  const double half = (s[p.apex] + std::max(lowBefore, lowAfter)) / 2;
  std::size_t low = p.apex, high = p.apex;
  while (low > p.lowLimit && s[low] > half) --low;
  while (high < p.highLimit && s[high] > half) ++high;
  // Between the points, where the line between them crosses half height.
  const auto share = [&](std::size_t outer, std::size_t inner) {
    const double rise = s[inner] - s[outer];
    return rise > 0 && s[outer] <= half ? std::clamp((half - s[outer]) / rise, 0.0, 1.0) : 0.0;
  };
  const double lowShare = low < p.apex ? share(low, low + 1) : 0;
  const double highShare = high > p.apex ? share(high, high - 1) : 0;
  p.widthPoints = static_cast<double>(high - low) - lowShare - highShare;
  p.halfLow = low;
  p.halfHigh = high;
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
  for (FoundPeak& p : peaks) MeasureHalfWidth(s, p);
  return peaks;
}

namespace {

// From the apex towards `limit`: the lowest point before the signal rises
// clearly again or stays above it for `patience` points.
std::size_t Walk(std::span<const double> s, std::size_t apex, std::size_t limit, const Walking& walking,
                 std::size_t patience) {
  // The signal has risen again clearly, past a boundary, once it stands
  // this many deviations of the smoothed noise above its lowest point; it
  // has stopped falling once no point for `patience` points has come
  // below the last clear low by more than one.
  constexpr double kClearRise = 4;
  std::size_t lowest = apex, clearLow = apex;
  const auto deviation = [&](std::size_t i) { return walking.smoothedShare * walking.noise->At(s[i]); };
  std::size_t j = apex;
  while (j != limit) {
    j = j < limit ? j + 1 : j - 1;
    if (s[j] < s[lowest]) lowest = j;
    if (s[j] < s[clearLow] - deviation(clearLow)) clearLow = j;
    if (s[j] - s[lowest] > kClearRise * deviation(lowest)) break;
    const std::size_t since = j > clearLow ? j - clearLow : clearLow - j;
    if (since >= patience) break;
  }
  return lowest;
}

}  // namespace

void FindBoundaries(std::span<const double> s, const Walking& walking, std::vector<FoundPeak>& peaks) {
  const std::size_t last = s.size() - 1;
  for (FoundPeak& p : peaks) {
    const std::size_t wait = std::max(walking.patience, static_cast<std::size_t>(std::lround(p.widthPoints)));
    p.first = p.cutLow ? p.lowLimit : Walk(s, p.apex, p.lowLimit, walking, wait);
    p.last = p.cutHigh ? p.highLimit : Walk(s, p.apex, p.highLimit, walking, wait);
    p.firstAtValley = p.first == p.lowLimit && p.lowLimit != 0;
    p.lastAtValley = p.last == p.highLimit && p.highLimit != last;
  }
}

}  // namespace host::integration

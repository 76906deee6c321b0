/*
 * Chooses round axis steps of 1, 2 or 5 times a power of ten and writes their captions with just
 * enough decimals for the step, six at most.
 */
#include "plot/nice_ticks.hpp"

#include <cmath>
#include <cstdio>

namespace host::plot {

Ticks NiceTicks(double low, double high, int wanted) {
  Ticks t;
  if (!(high > low) || wanted < 1) return t;
  const double raw = (high - low) / wanted;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  const double fraction = raw / magnitude;
  // From 0 to 10 with 6 wanted, the raw step 1.67 becomes 2.
  t.step = (fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10) * magnitude;
  const double first = std::ceil(low / t.step - 1e-9) * t.step;
  for (double v = first; v <= high + t.step * 1e-9; v += t.step) {
    // Rounding errors near zero would otherwise show as a tiny or negative value.
    t.values.push_back(std::abs(v) < t.step * 1e-9 ? 0.0 : v);
    if (t.values.size() > 1000) break;
  }
  return t;
}

std::string TickCaption(double value, double step, double divisor) {
  const double v = value / divisor;
  const double s = step / divisor;
  int decimals = 0;
  // A step of 0.25 gives two decimals, as 25 is the first whole multiple.
  while (decimals < 6 && std::abs(s * std::pow(10.0, decimals) - std::round(s * std::pow(10.0, decimals))) > 1e-6)
    ++decimals;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  return buffer;
}

}  // namespace host::plot

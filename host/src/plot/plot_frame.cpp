#include "host/plot/plot_frame.hpp"

#include <algorithm>
#include <cmath>

namespace host::plot {

namespace {

// Milliseconds, the unit the host keeps retention times in, unless the run
// is so long that its times would not fit the plug-in's 32-bit cut.
constexpr std::int32_t kMillisecondsPerMinute = 60000;
constexpr double kTimeUnitLimit = 1.0e9;
constexpr std::int64_t kMostLogicalUnits = 16383;

double Power2(int exponent) { return std::ldexp(1.0, exponent); }

// The shift that brings `units` (at least 1) to between 8192 and 16383
// logical units, and the logical size it gives.
int ShiftFor(std::int64_t units, std::int32_t* logical) {
  int shift = 0;
  while ((units >> shift) > kMostLogicalUnits) ++shift;
  while (shift > -40 && static_cast<double>(units) * Power2(-(shift - 1)) <= kMostLogicalUnits) --shift;
  *logical = static_cast<std::int32_t>(std::floor(static_cast<double>(units) / Power2(shift)));
  return shift;
}

}  // namespace

double PlotFrame::LogicalX(double minutes) const {
  return (minutes * timeScale - static_cast<double>(xmin)) / Power2(xShift);
}

double PlotFrame::LogicalY(double abundance) const {
  return (abundance - static_cast<double>(ymin)) / Power2(yShift);
}

PlotFrame MakePlotFrame(double start, double end, double low, double high) {
  PlotFrame f;
  if (!std::isfinite(start) || !std::isfinite(end)) start = 0, end = 1;
  // Times beyond what even one unit per minute keeps inside 32 bits are
  // held there: the plug-in cuts a result's time to 32 bits, and a far-off
  // time read from a file must not overflow the frame's own whole numbers.
  start = std::clamp(start, -kTimeUnitLimit, kTimeUnitLimit);
  end = std::clamp(end, -kTimeUnitLimit, kTimeUnitLimit);
  if (end - start < 1e-3) end = start + 1e-3;
  if (!std::isfinite(low) || !std::isfinite(high)) low = 0, high = 1;
  low = std::clamp(low, -1.0e15, 1.0e15);
  high = std::clamp(high, low + 1, 2.0e15);

  std::int32_t scale = kMillisecondsPerMinute;
  // Down by tens, but never below one unit per minute (60000 / 10^5 would be 0).
  while (scale > 1 && std::max(std::abs(start), std::abs(end)) * scale > kTimeUnitLimit)
    scale = std::max<std::int32_t>(1, scale / 10);
  f.timeScale = scale;
  f.xmin = static_cast<std::int64_t>(std::floor(start * scale));
  f.xmax = std::max(f.xmin + 1, static_cast<std::int64_t>(std::ceil(end * scale)));
  f.xShift = ShiftFor(f.xmax - f.xmin, &f.logicalWidth);
  f.startMinutes = static_cast<double>(f.xmin) / scale;
  f.endMinutes = static_cast<double>(f.xmax) / scale;

  f.ymin = static_cast<std::int64_t>(std::floor(low));
  f.ymax = std::max(f.ymin + 1, static_cast<std::int64_t>(std::ceil(high)));
  f.yShift = ShiftFor(f.ymax - f.ymin, &f.logicalHeight);
  f.lowAbundance = static_cast<double>(f.ymin);
  f.highAbundance = static_cast<double>(f.ymax);
  return f;
}

}  // namespace host::plot

/*
 * Maps device positions to plot values and back, and derives new ranges for zooming and moving a
 * view. Both mappings build their geometry from the same frame and plot area as the drawing, so a
 * position found here matches the picture. A range computed here leaves through Held, which makes
 * it finite, ordered and not too narrow.
 */
#include "host/plot/plot_view.hpp"

#include <algorithm>
#include <cmath>

#include "plot/plot_drawing.hpp"

namespace host::plot {

namespace {

// Far-off values are held where a plot frame still takes them.
constexpr double kFarthestTime = 1.0e9;
constexpr double kFarthestAbundance = 1.0e15;

// NaN and the infinities become 0, not the limit: clamp alone would let NaN through.
double Hold(double v, double limit) { return std::isfinite(v) ? std::clamp(v, -limit, limit) : 0.0; }

// [low, high] at least `narrowest` wide, grown around its centre.
void Widen(double* low, double* high, double narrowest) {
  if (*high - *low >= narrowest) return;
  const double centre = (*low + *high) / 2;
  *low = centre - narrowest / 2;
  *high = centre + narrowest / 2;
}

// The swap must come before the widening: left unswapped, 5 to 2 has a width of -3, which Widen
// would take for too narrow and replace by the narrowest span around 3.5.
PlotRange Held(PlotRange r) {
  r.start = Hold(r.start, kFarthestTime);
  r.end = Hold(r.end, kFarthestTime);
  r.low = Hold(r.low, kFarthestAbundance);
  r.high = Hold(r.high, kFarthestAbundance);
  if (r.end < r.start) std::swap(r.start, r.end);
  if (r.high < r.low) std::swap(r.low, r.high);
  Widen(&r.start, &r.end, kNarrowestTimeSpan);
  Widen(&r.low, &r.high, kNarrowestAbundanceSpan);
  return r;
}

PlotGeometry GeometryOf(const PlotRange& range, const PlotPage& page) {
  return {FrameFor(range), PlotArea(page), page};
}

}  // namespace

// Not clamped: a position in the margins gives values beyond the range. Device y grows downwards,
// so abundance is measured up from the bottom.
PlotPoint PointAt(const PlotRange& range, const PlotPage& page, double x, double y) {
  const PlotGeometry g = GeometryOf(range, page);
  const PlotFrame& f = g.frame;
  const double width = std::max<LONG>(1, g.area.right - g.area.left);
  const double height = std::max<LONG>(1, g.area.bottom - g.area.top);
  return {f.startMinutes + (x - g.area.left) / width * (f.endMinutes - f.startMinutes),
          f.lowAbundance + (g.area.bottom - y) / height * (f.highAbundance - f.lowAbundance)};
}

DevicePoint DeviceOf(const PlotRange& range, const PlotPage& page, double minutes, double abundance) {
  const PlotGeometry g = GeometryOf(range, page);
  return {g.DeviceX(minutes), g.DeviceY(abundance)};
}

PlotRange RangeBetween(PlotPoint a, PlotPoint b) {
  return Held({std::min(a.minutes, b.minutes), std::max(a.minutes, b.minutes), std::min(a.abundance, b.abundance),
               std::max(a.abundance, b.abundance)});
}

PlotRange ZoomAround(const PlotRange& range, PlotPoint centre, double factor) {
  if (!std::isfinite(factor) || factor <= 0) return range;
  // The centre keeps its place in the view: 0 to 10 around 4 with factor 0.5 gives 2 to 7, and 4
  // still lies at 40%.
  return Held({centre.minutes + (range.start - centre.minutes) * factor,
               centre.minutes + (range.end - centre.minutes) * factor,
               centre.abundance + (range.low - centre.abundance) * factor,
               centre.abundance + (range.high - centre.abundance) * factor});
}

PlotRange Pan(const PlotRange& range, double timeFraction, double abundanceFraction) {
  // A fraction of 0.1 moves 0 to 10 on to 1 to 11.
  return Shift(range, (range.end - range.start) * timeFraction, (range.high - range.low) * abundanceFraction);
}

PlotRange Shift(const PlotRange& range, double minutes, double abundance) {
  return Held({range.start + minutes, range.end + minutes, range.low + abundance, range.high + abundance});
}

}  // namespace host::plot

#pragma once
// How a plot window's visible range moves: zoom to a box, zoom around a
// point, pan, and the point of the plot under a device position. Kept apart
// from any toolkit, so the window only turns events into these calls.
#include "host/plot/chromatogram_plot.hpp"

namespace host::plot {

// The narrowest range a view may shrink to: a thousandth of a minute and
// one abundance unit (what a plot frame can still tell apart).
inline constexpr double kNarrowestTimeSpan = 1e-3;
inline constexpr double kNarrowestAbundanceSpan = 1.0;

struct PlotPoint {
  double minutes = 0;
  double abundance = 0;
};

struct DevicePoint {
  double x = 0;
  double y = 0;
};

// The time and abundance at a device position of a plot of `range` on
// `page` (outside the plot area too, extrapolated).
PlotPoint PointAt(const PlotRange& range, const PlotPage& page, double x, double y);
// The device position of a time and an abundance.
DevicePoint DeviceOf(const PlotRange& range, const PlotPage& page, double minutes, double abundance);

// The range spanned by two corners (in any order), widened to the narrowest
// spans around its centre when smaller.
PlotRange RangeBetween(PlotPoint a, PlotPoint b);
// `range` scaled by `factor` (< 1 zooms in) around `centre`, which keeps
// its place.
PlotRange ZoomAround(const PlotRange& range, PlotPoint centre, double factor);
// `range` moved by fractions of its own spans (0.1: a tenth to the right or up).
PlotRange Pan(const PlotRange& range, double timeFraction, double abundanceFraction);
// `range` moved by a time and an abundance difference.
PlotRange Shift(const PlotRange& range, double minutes, double abundance);

}  // namespace host::plot

#include "host/plot/chromatogram_plot.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/gdi.hpp"
#include "plot/data_span.hpp"
#include "plot/plot_drawing.hpp"

namespace host::plot {

namespace {

// The room left on each side of the time axis, as a share of the times
// shown: a peak at either end keeps its whole mark inside the plot area.
constexpr double kTimeMarginShare = 0.02;

// What the plot must show: the trace and every peak's apex (without a
// trace, from time 0), with the same margin on both sides of the time axis;
// abundance from 0, or from the lowest value when the trace or a peak lies
// below 0 (a baseline-subtracted trace).
PlotRange RangeOf(const DataSet& set) {
  DataSpan span = SpanOf(set.trace ? &*set.trace : nullptr, {});
  const bool traced = span.any;
  for (const DataPoint& peak : ChromatogramPoints(set)) span.Take(peak.position, peak.abundance);
  if (!span.any) return {};
  double lo = span.first, hi = span.last;
  if (!traced) lo = std::min(lo, 0.0);
  if (hi <= lo) hi = lo + 1;
  const double margin = (hi - lo) * kTimeMarginShare;
  return {lo - margin, hi + margin, span.bottom, span.top > span.bottom ? span.top : span.bottom + 1};
}

}  // namespace

PlotRange WholeRunRange(const DataSet& set, const PlotPage& page, HDC dc) {
  return WithLabelRoom(RangeOf(set), ShareBelowLabelRoom(page, dc));
}

PlotRange TimeWindowRange(const DataSet& set, double start, double end, const PlotPage& page, HDC dc) {
  return WindowRange(set.trace ? &*set.trace : nullptr, ChromatogramPoints(set), start, end, page, dc);
}

hostapi::Status RenderChromatogramPlot(CommandProcessor& processor, hostapi::OBJ_BASECLASS* chromatogram, HDC dc,
                                       const PlotPage& page, const PlotRange* range) {
  const DataContent* data = processor.DataOf(chromatogram);
  if (data == nullptr) return hostapi::kOk;
  const DataSet& set = data->set();
  const PlotFrame frame = FrameFor(range != nullptr ? *range : WholeRunRange(set, page, dc));

  const PlotGeometry geometry{frame, PlotArea(page), page};
  DrawTitle(dc, page, set.description.empty() ? std::string("Chromatogram") : set.description);
  DrawAxes(dc, geometry);
  if (set.trace) DrawTrace(dc, geometry, *set.trace);
  if (set.trace && set.extents.size() == set.peaks.size() && !set.extents.empty()) {
    DrawPeakExtents(dc, geometry, set);
  } else {
    DrawPeakMarks(dc, geometry, set.peaks, set.trace.has_value());
  }
  return DrawAttachedObjects(processor, *data, dc, geometry, page);
}

}  // namespace host::plot

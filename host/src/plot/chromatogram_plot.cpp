#include "host/plot/chromatogram_plot.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/gdi.hpp"
#include "plot/nice_ticks.hpp"
#include "plot/plot_drawing.hpp"

namespace host::plot {

namespace {

struct DataRange {
  double start = 0, end = 1, low = 0, high = 1;
};

// The room left on each side of the time axis, as a share of the times
// shown: a peak at either end keeps its whole mark inside the plot area.
constexpr double kTimeMarginShare = 0.02;

// What the plot must show: the trace and every peak's apex (without a
// trace, from time 0), with the same margin on both sides of the time axis;
// abundance from 0, or from the lowest value when the trace or a peak lies
// below 0 (a baseline-subtracted trace).
DataRange RangeOf(const DataSet& set) {
  DataRange r;
  bool any = false;
  double lo = 0, hi = 0, bottom = 0, top = 0;
  auto take = [&](double t, double a) {
    if (!std::isfinite(t) || !std::isfinite(a)) return;
    lo = any ? std::min(lo, t) : t;
    hi = any ? std::max(hi, t) : t;
    bottom = std::min(bottom, a);
    top = std::max(top, a);
    any = true;
  };
  if (set.trace) {
    for (std::size_t i = 0; i < set.trace->times.size() && i < set.trace->intensities.size(); ++i)
      take(set.trace->times[i], set.trace->intensities[i]);
  }
  const bool traced = any;
  for (const auto& peak : set.peaks) take(hostapi::PeakPosition(peak) / 60000.0, hostapi::PeakAbundance(peak));
  if (!any) return r;
  if (!traced) lo = std::min(lo, 0.0);
  if (hi <= lo) hi = lo + 1;
  const double margin = (hi - lo) * kTimeMarginShare;
  r.start = lo - margin;
  r.end = hi + margin;
  r.low = bottom;
  r.high = top > bottom ? top : bottom + 1;
  return r;
}


}  // namespace

PlotRange WholeRunRange(const DataSet& set, const PlotPage& page, HDC dc) {
  const DataRange range = RangeOf(set);
  return WithLabelRoom({range.start, range.end, range.low, range.high}, ShareBelowLabelRoom(page, dc));
}

hostapi::Status RenderChromatogramPlot(CommandProcessor& processor, hostapi::OBJ_BASECLASS* chromatogram, HDC dc,
                                       const PlotPage& page, const PlotRange* range) {
  const DataContent* data = processor.DataOf(chromatogram);
  if (data == nullptr) return hostapi::kOk;
  const DataSet& set = data->set();
  const PlotFrame frame = FrameFor(range != nullptr ? *range : WholeRunRange(set, page, dc));

  const PlotGeometry geometry{frame, PlotArea(page)};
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

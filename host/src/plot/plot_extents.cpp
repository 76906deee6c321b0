// The integration drawn on the plot: the baseline under each peak (a
// skimmed rider's skim, curved where it is an exponential) and its
// boundaries, so a reader sees what was integrated and how it was cut.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gdi.hpp"
#include "plot/data_span.hpp"
#include "plot/plot_drawing.hpp"

namespace host::plot {
namespace {

// An exponential skim is drawn as this many straight pieces.
constexpr int kCurvePieces = 32;

// A boundary: from a little below the baseline up to the trace.
void DrawBoundary(HDC dc, const PlotGeometry& g, double minutes, double baseline, double trace) {
  const LONG x = Device(g.DeviceX(minutes));
  const LONG yBase = Device(g.DeviceY(baseline));
  MoveToEx(dc, x, yBase + 5, nullptr);
  LineTo(dc, x, std::min(yBase - 5, Device(g.DeviceY(std::max(trace, baseline)))));
}

// A peak's baseline: straight from boundary to boundary, or for a rider
// skimmed by an exponential, the curve of the parent's tail beneath it.
void DrawBaseline(HDC dc, const PlotGeometry& g, const PeakExtent& e) {
  const bool curved = e.skimHeight != 0 && e.skimTauMinutes > 0;
  const int pieces = curved ? kCurvePieces : 1;
  std::vector<POINT> points;
  for (int k = 0; k <= pieces; ++k) {
    const double minutes = e.startMinutes + (e.endMinutes - e.startMinutes) * k / pieces;
    points.push_back({Device(g.DeviceX(minutes)), Device(g.DeviceY(e.BaselineAt(minutes)))});
  }
  Polyline(dc, points.data(), static_cast<int>(points.size()));
}

}  // namespace

void DrawPeakExtents(HDC dc, const PlotGeometry& g, const DataSet& set) {
  if (!UsableTrace(set.trace ? &*set.trace : nullptr)) return;
  const PlotClip clip(dc, g.area);
  SetDCPenColor(dc, kBaselineColor);
  for (const PeakExtent& e : set.extents) {
    platform::SetPenWidth(dc, 2);
    DrawBaseline(dc, g, e);
    platform::SetPenWidth(dc, 1);
    DrawBoundary(dc, g, e.startMinutes, e.startBaseline, TraceAt(*set.trace, e.startMinutes));
    DrawBoundary(dc, g, e.endMinutes, e.endBaseline, TraceAt(*set.trace, e.endMinutes));
  }
  // The apex mark stands over the trace: the peak's abundance is its height
  // above the baseline there.
  SetDCPenColor(dc, kPeakColor);
  for (std::size_t i = 0; i < set.peaks.size(); ++i) {
    const PeakExtent& e = set.extents[i];
    const double minutes = hostapi::PeakPosition(set.peaks[i]) / 60000.0;
    const double baseline = e.BaselineAt(minutes);
    const LONG x = Device(g.DeviceX(minutes));
    const LONG y = Device(g.DeviceY(baseline + hostapi::PeakAbundance(set.peaks[i])));
    const POINT caret[] = {{x - 3, y - 7}, {x, y - 3}, {x + 3, y - 7}};
    Polyline(dc, caret, 3);
  }
}

}  // namespace host::plot

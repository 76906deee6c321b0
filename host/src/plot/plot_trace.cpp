// The trace and the marks of the integrated peaks, clipped to the plot area.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/gdi.hpp"
#include "plot/plot_drawing.hpp"

namespace host::plot {

namespace {

LONG Device(double v) {
  // Far-off points are held where the clip removes them anyway.
  return static_cast<LONG>(std::lround(std::clamp(v, -1.0e6, 1.0e6)));
}

// Keeps drawing inside the plot area for as long as it lives.
class PlotClip {
 public:
  PlotClip(HDC dc, const RECT& area) : dc_(dc) {
    SaveDC(dc_);
    IntersectClipRect(dc_, area.left, area.top, area.right + 1, area.bottom + 1);
  }
  ~PlotClip() { RestoreDC(dc_, -1); }
  PlotClip(const PlotClip&) = delete;
  PlotClip& operator=(const PlotClip&) = delete;

 private:
  HDC dc_;
};

}  // namespace

void DrawTrace(HDC dc, const PlotGeometry& g, const PlotTrace& trace) {
  const std::size_t n = std::min(trace.times.size(), trace.intensities.size());
  if (n < 2) return;
  std::vector<POINT> points;
  points.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (!std::isfinite(trace.times[i]) || !std::isfinite(trace.intensities[i])) continue;
    points.push_back({Device(g.DeviceX(trace.times[i])), Device(g.DeviceY(trace.intensities[i]))});
  }
  if (points.size() < 2) return;
  PlotClip clip(dc, g.area);
  SetDCPenColor(dc, kTraceColor);
  platform::SetPenWidth(dc, 1);
  Polyline(dc, points.data(), static_cast<int>(points.size()));
}

void DrawPeakMarks(HDC dc, const PlotGeometry& g, const std::vector<hostapi::PeakRecord>& peaks, bool traced) {
  PlotClip clip(dc, g.area);
  SetDCPenColor(dc, kPeakColor);
  platform::SetPenWidth(dc, traced ? 1 : 2);
  for (const auto& peak : peaks) {
    const LONG x = Device(g.DeviceX(hostapi::PeakPosition(peak) / 60000.0));
    const LONG y = Device(g.DeviceY(hostapi::PeakAbundance(peak)));
    if (traced) {
      // A small caret over the apex.
      const POINT caret[] = {{x - 3, y - 7}, {x, y - 3}, {x + 3, y - 7}};
      Polyline(dc, caret, 3);
    } else {
      MoveToEx(dc, x, Device(g.DeviceY(0.0)), nullptr);
      LineTo(dc, x, y);
    }
  }
}

}  // namespace host::plot

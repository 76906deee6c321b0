// Where a plot's parts lie on its page and how its range becomes a frame:
// what the host draws with, and what a plot window (in the host's window
// module) works its views out with.
#include <algorithm>
#include <cmath>

#include "platform/gdi.hpp"
#include "host/plot/chromatogram_plot.hpp"
#include "plot/plot_drawing.hpp"

namespace host::plot {

namespace {

constexpr int kLeftMargin = 84;
constexpr int kRightMargin = 28;
constexpr int kTopMargin = 52;
constexpr int kBottomMargin = 58;

}  // namespace

int ScaledSize(const PlotPage& page, int size) {
  return page.scale == 1.0 ? size : static_cast<int>(std::lround(size * page.scale));
}

RECT PlotArea(const PlotPage& page) {
  const int left = ScaledSize(page, kLeftMargin), top = ScaledSize(page, kTopMargin);
  return {left, top, std::max(left + 16, page.width - ScaledSize(page, kRightMargin)),
          std::max(top + 16, page.height - ScaledSize(page, kBottomMargin))};
}

double ShareBelowLabelRoom(const PlotPage& page, HDC dc) {
  const RECT area = PlotArea(page);
  const int plotHeight = area.bottom - area.top;
  platform::SetFont(dc, "DejaVu Sans", ScaledSize(page, kLabelFontSize));
  SIZE text{};
  GetTextExtentPointA(dc, "0", 1, &text);
  return std::clamp(1.0 - 2.6 * text.cy / std::max(1, plotHeight), 0.5, 1.0);
}

PlotRange WithLabelRoom(const PlotRange& range, double shareBelow) {
  PlotRange r = range;
  if (shareBelow > 0) r.high = r.low + (r.high - r.low) / shareBelow;
  return r;
}

PlotFrame FrameFor(const PlotRange& range) { return MakePlotFrame(range.start, range.end, range.low, range.high); }

double PlotGeometry::DeviceX(double minutes) const {
  return area.left + frame.LogicalX(minutes) * (area.right - area.left) / frame.logicalWidth;
}

double PlotGeometry::DeviceY(double abundance) const {
  return area.bottom - frame.LogicalY(abundance) * (area.bottom - area.top) / frame.logicalHeight;
}

}  // namespace host::plot

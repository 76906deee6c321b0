// The sticks of a centroid spectrum.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gdi.hpp"
#include "plot/spectrum_drawing.hpp"

namespace host::plot {

namespace {

struct Column {
  double low = 0, high = 0;  // 0 is in every stick
  bool used = false;
};

}  // namespace

void DrawSticks(HDC dc, const PlotGeometry& g, const std::vector<DataPoint>& peaks) {
  const LONG left = g.area.left, right = g.area.right;
  std::vector<Column> columns(static_cast<std::size_t>(std::max<LONG>(0, right - left) + 1));
  for (const DataPoint& p : peaks) {
    if (!std::isfinite(p.position) || !std::isfinite(p.abundance)) continue;
    const LONG x = Device(g.DeviceX(p.position));
    if (x < left || x > right) continue;
    Column& c = columns[static_cast<std::size_t>(x - left)];
    c.low = std::min(c.low, p.abundance);
    c.high = std::max(c.high, p.abundance);
    c.used = true;
  }
  const PlotClip clip(dc, g.area);
  SetDCPenColor(dc, kTraceColor);
  platform::SetPenWidth(dc, 1);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const Column& c = columns[i];
    if (!c.used || c.low == c.high) continue;
    const LONG x = left + static_cast<LONG>(i);
    MoveToEx(dc, x, Device(g.DeviceY(c.low)), nullptr);
    LineTo(dc, x, Device(g.DeviceY(c.high)));
  }
}

}  // namespace host::plot

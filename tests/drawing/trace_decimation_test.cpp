// Long traces are drawn with at most four points per device column (the
// first, the lowest, the highest and the last): the picture must be the one
// a polyline through every point gives, to within a few pixels that differ
// by at most 2 of 255 in a channel, on the whole run and zoomed in, with
// gaps of non-finite points, equal times and far-off points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "drawing_fixture.hpp"
#include "host/plot/chromatogram_plot.hpp"
#include "plot/plot_drawing.hpp"

namespace quillet::test {
namespace {

struct Difference {
  int pixels = 0;   // pixels that differ at all
  int largest = 0;  // the largest difference of a channel, of 255
};

Difference Compare(HDC a, HDC b) {
  platform::gdi::ImagePixels pa, pb;
  Difference d;
  if (!platform::gdi::ImagePixelsOf(a, &pa) || !platform::gdi::ImagePixelsOf(b, &pb)) return {1 << 30, 255};
  for (int y = 0; y < pa.height; ++y) {
    for (int x = 0; x < pa.width; ++x) {
      std::uint32_t wa, wb;
      std::memcpy(&wa, pa.data + y * pa.stride + 4 * x, 4);
      std::memcpy(&wb, pb.data + y * pb.stride + 4 * x, 4);
      int most = 0;
      for (int shift : {0, 8, 16}) most = std::max(most, std::abs(int((wa >> shift) & 0xFF) - int((wb >> shift) & 0xFF)));
      d.pixels += most > 0;
      d.largest = std::max(d.largest, most);
    }
  }
  return d;
}

// The trace as it was drawn before decimation: one polyline through every
// finite point, rounded to device units, clipped to the plot area. The path
// runs from the last point left of the area's first column to the first
// point right of its last: cairo's antialiasing along a line changes (by up
// to 14 of 255) with parts of its path that lie far outside the surface,
// which nobody sees.
void DrawEveryPoint(HDC dc, const host::plot::PlotGeometry& g, const host::PlotTrace& trace) {
  auto device = [](double v) { return static_cast<LONG>(std::lround(std::clamp(v, -1.0e6, 1.0e6))); };
  std::vector<POINT> points;
  for (std::size_t i = 0; i < trace.times.size(); ++i) {
    if (!std::isfinite(trace.times[i]) || !std::isfinite(trace.intensities[i])) continue;
    const POINT p{device(g.DeviceX(trace.times[i])), device(g.DeviceY(trace.intensities[i]))};
    if (p.x < g.area.left - 1 && !points.empty() && points.back().x < g.area.left - 1) points.pop_back();
    if (!points.empty() && points.back().x > g.area.right + 1) break;
    points.push_back(p);
  }
  SaveDC(dc);
  IntersectClipRect(dc, g.area.left, g.area.top, g.area.right + 1, g.area.bottom + 1);
  SetDCPenColor(dc, host::plot::kTraceColor);
  platform::SetPenWidth(dc, 1);
  Polyline(dc, points.data(), static_cast<int>(points.size()));
  RestoreDC(dc, -1);
}

// A noisy run: a slow baseline, peaks, noise, single-point spikes, a gap of
// NaN points, repeated times and a few far-off values.
host::PlotTrace NoisyTrace(std::size_t points) {
  std::mt19937 random(11);
  std::normal_distribution<double> noise(0.0, 400.0);
  host::PlotTrace trace;
  for (std::size_t i = 0; i < points; ++i) {
    const double t = 20.0 * static_cast<double>(i) / static_cast<double>(points);
    double y = 2000 + 300 * std::sin(t) + noise(random);
    for (double rt : {3.0, 7.5, 7.9, 15.2}) y += 40000 * std::exp(-(t - rt) * (t - rt) / 0.02);
    if (i % 997 == 0) y += 30000;  // a spike
    if (i > points / 2 && i < points / 2 + 100) y = std::numeric_limits<double>::quiet_NaN();
    if (i % 5003 == 7) y = 1e12;  // far above the plot
    trace.times.push_back(t);
    trace.intensities.push_back(y);
    if (i % 100 == 0) {  // the same time again
      trace.times.push_back(t);
      trace.intensities.push_back(y * 0.5);
    }
  }
  return trace;
}

class TraceDecimation : public DrawingTest {
 protected:
  // The plot drawn by the host against the same plot with every point
  // drawn, over `range` (the whole run when null).
  Difference AgainstEveryPoint(const host::PlotTrace& trace, const host::plot::PlotRange* range) {
    host::DataSet withTrace, without;
    withTrace.description = without.description = "Decimation";
    withTrace.trace = trace;
    const host::plot::PlotPage page;
    ScopedDC drawn(platform::gdi::CreateImageDC(page.width, page.height));
    ScopedDC reference(platform::gdi::CreateImageDC(page.width, page.height));
    const host::plot::PlotRange shown = range != nullptr ? *range : host::plot::WholeRunRange(withTrace, page, drawn.get());
    host::ObjectRef a = processor().MakeChromatogram(withTrace);
    host::ObjectRef b = processor().MakeChromatogram(without);
    EXPECT_EQ(host::plot::RenderChromatogramPlot(processor(), a.get(), drawn.get(), page, &shown), hostapi::kOk);
    EXPECT_EQ(host::plot::RenderChromatogramPlot(processor(), b.get(), reference.get(), page, &shown), hostapi::kOk);
    DrawEveryPoint(reference.get(), {host::plot::FrameFor(shown), host::plot::PlotArea(page)}, trace);
    return Compare(drawn.get(), reference.get());
  }
};

TEST_F(TraceDecimation, ALongNoisyTraceLooksAsWithEveryPoint) {
  const host::PlotTrace trace = NoisyTrace(60000);
  const host::plot::PlotRange zoomed{7.2, 8.4, -2000, 45000};
  const host::plot::PlotRange narrow{9.99, 10.01, 0, 5000};
  for (const host::plot::PlotRange* range : {static_cast<const host::plot::PlotRange*>(nullptr), &zoomed, &narrow}) {
    SCOPED_TRACE(range == nullptr ? "the whole run" : range == &zoomed ? "zoomed" : "a few points in view");
    const Difference d = AgainstEveryPoint(trace, range);
    EXPECT_LE(d.largest, 2) << d.pixels << " pixels differ";
    EXPECT_LE(d.pixels, 10) << "by up to " << d.largest;
  }
}

TEST_F(TraceDecimation, ATraceWithFewerPointsThanColumnsIsDrawnAsItIs) {
  host::PlotTrace trace;
  for (int i = 0; i < 300; ++i) {
    trace.times.push_back(i * 0.05);
    trace.intensities.push_back(1000 + 800 * std::sin(i * 0.3));
  }
  const Difference d = AgainstEveryPoint(trace, nullptr);
  EXPECT_EQ(d.pixels, 0) << "by up to " << d.largest;
}

}  // namespace
}  // namespace quillet::test

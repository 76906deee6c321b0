// The view arithmetic of the plot windows: boxes, zooms around a point,
// moves, and the point under a device position.
#include <gtest/gtest.h>

#include <cmath>

#include "host/plot/plot_view.hpp"

namespace host::plot {
namespace {

const PlotRange kRange{0, 10, 0, 1000};

TEST(PlotView, PointAtAndDeviceOfAreInverse) {
  const PlotPage page;
  for (const PlotPoint p : {PlotPoint{0, 0}, PlotPoint{2.5, 100}, PlotPoint{10, 1000}, PlotPoint{7.25, 333}}) {
    const DevicePoint d = DeviceOf(kRange, page, p.minutes, p.abundance);
    const PlotPoint back = PointAt(kRange, page, d.x, d.y);
    EXPECT_NEAR(back.minutes, p.minutes, 1e-9);
    EXPECT_NEAR(back.abundance, p.abundance, 1e-6);
  }
  // The plot area's corners are the range's ends.
  const RECT a = PlotArea(page);
  EXPECT_NEAR(PointAt(kRange, page, a.left, a.bottom).minutes, 0, 1e-12);
  EXPECT_NEAR(PointAt(kRange, page, a.right, a.top).abundance, 1000, 1e-9);
}

TEST(PlotView, ABoxTakesItsCornersInAnyOrderAndIsNeverNarrowerThanAFrameTellsApart) {
  const PlotRange r = RangeBetween({5, 10}, {3, 800});
  EXPECT_EQ(r.start, 3);
  EXPECT_EQ(r.end, 5);
  EXPECT_EQ(r.low, 10);
  EXPECT_EQ(r.high, 800);
  const PlotRange thin = RangeBetween({4, 100}, {4, 100});
  EXPECT_NEAR(thin.end - thin.start, kNarrowestTimeSpan, 1e-12);
  EXPECT_NEAR((thin.start + thin.end) / 2, 4, 1e-12);
  EXPECT_NEAR(thin.high - thin.low, kNarrowestAbundanceSpan, 1e-9);
}

TEST(PlotView, ZoomKeepsThePointUnderThePointerInItsPlace) {
  struct Case {
    PlotPoint centre;
    double factor;
  };
  for (const Case c : {Case{{2, 100}, 0.8}, Case{{9, 900}, 1.25}, Case{{0, 0}, 0.5}}) {
    const PlotRange z = ZoomAround(kRange, c.centre, c.factor);
    EXPECT_NEAR(z.end - z.start, 10 * c.factor, 1e-9);
    EXPECT_NEAR(z.high - z.low, 1000 * c.factor, 1e-6);
    // The centre's share of each span is what it was.
    EXPECT_NEAR((c.centre.minutes - z.start) / (z.end - z.start), c.centre.minutes / 10, 1e-9);
    EXPECT_NEAR((c.centre.abundance - z.low) / (z.high - z.low), c.centre.abundance / 1000, 1e-9);
  }
  // No factor that would turn the range over or make it vanish.
  for (double bad : {0.0, -1.0, std::nan("")}) {
    const PlotRange same = ZoomAround(kRange, {5, 500}, bad);
    EXPECT_EQ(same.start, kRange.start);
    EXPECT_EQ(same.high, kRange.high);
  }
}

TEST(PlotView, PanMovesByAShareOfTheSpansAndKeepsThem) {
  const PlotRange p = Pan(kRange, 0.1, -0.2);
  EXPECT_NEAR(p.start, 1, 1e-12);
  EXPECT_NEAR(p.end, 11, 1e-12);
  EXPECT_NEAR(p.low, -200, 1e-9);
  EXPECT_NEAR(p.high, 800, 1e-9);
  // Far off, the range is held where a frame still takes it.
  const PlotRange far = Shift(kRange, 1e300, 0);
  EXPECT_TRUE(std::isfinite(far.start));
  EXPECT_LE(far.end, 1e9 + 1);
  EXPECT_GE(far.end - far.start, kNarrowestTimeSpan * 0.999);
}

}  // namespace
}  // namespace host::plot

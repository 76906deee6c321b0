// Drawing a chromatogram's labels through the plug-in's draw operator (code
// 9), on recording device contexts: which results are drawn, where, with
// which alignment, and what the two ways of drawing do to the DCs.
#include <limits>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing_fixture.hpp"

namespace quillet::test {
namespace {

using platform::gdi::DcState;
using platform::gdi::kRecordingCellHeight;

DcState StateOf(HDC dc) {
  DcState s{};
  EXPECT_TRUE(platform::gdi::CurrentState(dc, &s));
  return s;
}

// Where a screen label of ScreenRequest lands: its foot one text height
// above the result's point, y up from the plot's bottom.
LONG ScreenX(LONG lx) { return kPlot.left + lx; }
LONG ScreenY(LONG ly) { return kPlot.bottom - ly - kRecordingCellHeight; }

// Times in minutes are time units one to one, from 0 to 1000.
hostapi::LabelDrawRequest WholeMinutes(hostapi::LabelDrawRequest r) {
  r.timeScale = 1;
  r.xmin = 0;
  r.xmax = 1000;
  r.ymax = 1000;
  return r;
}

class LabelDraw : public DrawingTest {
 protected:
  ScopedDC out{platform::gdi::CreateRecordingDC(500, 400)};
  ScopedDC attribute{platform::gdi::CreateRecordingDC(500, 400)};
};

TEST_F(LabelDraw, OnlyResultsInsideTheVisibleTimesAreDrawn) {
  auto cg = Chromatogram({});
  AddLabelled(cg, 0.5, 100, 501);
  AddLabelled(cg, 1.0, 100, 502);
  AddLabelled(cg, 1.5, 100, 503);
  AddLabelled(cg, 2.5, 100, 504);
  hostapi::LabelDrawRequest r = ScreenRequest(out.get());
  r.xmin = 100;
  r.xmax = 200;
  ASSERT_EQ(Draw(cg, r), hostapi::kOk);
  const auto& texts = RecordingOf(out.get()).texts;
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "502.0 M");
  EXPECT_EQ(texts[0].device.x, ScreenX(0));
  EXPECT_EQ(texts[1].text, "503.0 M");
  EXPECT_EQ(texts[1].device.x, ScreenX(50));
  EXPECT_EQ(texts[1].device.y, ScreenY(100));
}

TEST_F(LabelDraw, AbundancesOutsideTheVisibleRangeAreSkipped) {
  auto cg = Chromatogram({});
  AddLabelled(cg, 2.0, 9, 101);
  AddLabelled(cg, 2.1, 10, 102);
  AddLabelled(cg, 2.2, 300, 103);
  AddLabelled(cg, 2.3, 301, 104);  // time visible, abundance above ymax
  hostapi::LabelDrawRequest r = ScreenRequest(out.get());
  r.ymin = 10;
  ASSERT_EQ(Draw(cg, r), hostapi::kOk);
  EXPECT_EQ(Texts(out.get()), (std::vector<std::string>{"102.0 M", "103.0 M"}));
}

TEST_F(LabelDraw, TimesAreCutTowardsZeroAndComparedIn64Bits) {
  // The older-host variant's limits are 32-bit (LimitDifferencesWrapAtTheWidthOfTheLimits).
  QUILLET_CURRENT_HOST_ONLY();
  struct Case {
    const char* name;
    double rt;
    std::int64_t xmin, xmax;
    bool drawn;
    LONG lx;
  };
  const std::int64_t beyond32Bits = (std::int64_t{1} << 32) + 150;
  const Case cases[] = {
      {"-1.9 units is -1, not -2", -0.019, -1, 199, true, 0},
      {"199.9 units is 199, not 200", 1.999, -1, 199, true, 200},
      {"200 units lies above 199", 2.0, -1, 199, false, 0},
      {"xmax is not cut to 32 bits", 2.0, 0, beyond32Bits, true, 200},
      {"xmin is not cut to 32 bits", 2.0, -beyond32Bits, 199, false, 0},
  };
  for (const Case& c : cases) {
    auto cg = Chromatogram({});
    AddLabelled(cg, c.rt, 100, 500);
    ScopedDC dc(platform::gdi::CreateRecordingDC(500, 400));
    hostapi::LabelDrawRequest r = ScreenRequest(dc.get());
    r.xmin = c.xmin;
    r.xmax = c.xmax;
    ASSERT_EQ(Draw(cg, r), hostapi::kOk);
    const auto& texts = RecordingOf(dc.get()).texts;
    ASSERT_EQ(texts.size(), c.drawn ? 1u : 0u) << c.name;
    if (c.drawn) {
      EXPECT_EQ(texts[0].device.x, ScreenX(c.lx)) << c.name;
    }
  }
}

TEST_F(LabelDraw, LimitDifferencesWrapAtTheWidthOfTheLimits) {
  // t = 200 units, xmin = INT32_MIN + 100: t - xmin is 2^31 + 100, which
  // needs more than 32 signed bits. The current host takes it in 64 bits
  // (>> 24 gives 128); the older host's 32-bit difference wraps to
  // -2^31 + 100 (>> 24 gives -128).
  auto cg = Chromatogram({});
  AddLabelled(cg, 2.0, 100, 500);
  ScopedDC dc(platform::gdi::CreateRecordingDC(500, 400));
  hostapi::LabelDrawRequest r = ScreenRequest(dc.get());
  r.xmin = std::numeric_limits<std::int32_t>::min() + 100;
  r.xmax = std::numeric_limits<std::int32_t>::max();
  r.xShift = 24;
  ASSERT_EQ(Draw(cg, r), hostapi::kOk);
  const auto& texts = RecordingOf(dc.get()).texts;
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].device.x, ScreenX(OlderHost() ? -128 : 128));
}

TEST_F(LabelDraw, DevicePointsUse16BitReadingsAndCutTowardsZero) {
  // Each case changes one thing of WholeMinutes(ScreenRequest): a label at
  // lx 200 and ly 100 unless said otherwise.
  struct Case {
    const char* name;
    std::int32_t x0, x1, y0;
    double rt, abundance;
    LONG x, y;
  };
  const Case cases[] = {
      // Window 600 high on 300 pixels: the text is 32 logical units high, so
      // y = 581 + 32 = 613 lies 13 above the window's top; 13 * -300 / 600 is
      // -6.5, cut to -6 (not rounded, not floored to -7).
      {"negative quotient", 0, 400, 600, 200, 581, kPlot.left + 200, kPlot.top - 6},
      // A window 40000 wide is read back as the 16-bit -25536:
      // 200 * 400 / -25536 is -3.13, cut to -3.
      {"window extent above 32767", 0, 40000, 300, 200, 100, kPlot.left - 3, ScreenY(100)},
      // A window origin of 40000 is read back as -25536: (200 + 25536) * 400 / 800.
      {"window origin above 32767", 40000, 40800, 300, 200, 100, kPlot.left + 12868, ScreenY(100)},
      // 50 + 33000 does not fit in 16 bits: 33050 - 65536.
      {"device point above 32767", 0, 400, 300, 33000, 100, 33050 - 65536, ScreenY(100)},
  };
  for (const Case& c : cases) {
    auto cg = Chromatogram({});
    AddLabelled(cg, c.rt, c.abundance, 100);
    ScopedDC dc(platform::gdi::CreateRecordingDC(500, 400));
    hostapi::LabelDrawRequest r = WholeMinutes(ScreenRequest(dc.get()));
    r.x0 = c.x0;
    r.x1 = c.x1;
    r.y0 = c.y0;
    r.xmax = 40000;
    ASSERT_EQ(Draw(cg, r), hostapi::kOk);
    const auto& texts = RecordingOf(dc.get()).texts;
    ASSERT_EQ(texts.size(), 1u) << c.name;
    EXPECT_EQ(texts[0].device.x, c.x) << c.name;
    EXPECT_EQ(texts[0].device.y, c.y) << c.name;
  }
}

TEST_F(LabelDraw, ShiftsScaleTheDifferencesFromTheLowestVisibleValues) {
  struct Case {
    std::int32_t xShift, yShift;
    LONG lx, ly;  // for a time 10 units and an abundance 100 above the lowest
  };
  for (const Case& c : {Case{2, 0, 2, 100}, Case{-1, 0, 20, 100}, Case{0, 1, 10, 50}, Case{0, -1, 10, 200}}) {
    auto cg = Chromatogram({});
    AddLabelled(cg, 1.1, 100, 500);
    ScopedDC dc(platform::gdi::CreateRecordingDC(500, 400));
    hostapi::LabelDrawRequest r = ScreenRequest(dc.get());
    r.xShift = c.xShift;
    r.yShift = c.yShift;
    ASSERT_EQ(Draw(cg, r), hostapi::kOk);
    const auto& texts = RecordingOf(dc.get()).texts;
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].device.x, ScreenX(c.lx)) << "x shift " << c.xShift;
    EXPECT_EQ(texts[0].device.y, ScreenY(c.ly)) << "y shift " << c.yShift;
  }
}

TEST_F(LabelDraw, LabelsNearAnEdgeGrowInwards) {
  // "100.0 M" is 7 cells of 8: half width 28.
  struct Case {
    LONG lx;
    UINT align;
  };
  const Case cases[] = {{0, TA_BOTTOM | TA_LEFT},     {28, TA_BOTTOM | TA_LEFT},    {29, TA_BOTTOM | TA_CENTER},
                        {200, TA_BOTTOM | TA_CENTER}, {371, TA_BOTTOM | TA_CENTER}, {372, TA_BOTTOM | TA_RIGHT},
                        {400, TA_BOTTOM | TA_RIGHT}};
  auto cg = Chromatogram({});
  for (const Case& c : cases) AddLabelled(cg, c.lx, 100, 100);
  ASSERT_EQ(Draw(cg, WholeMinutes(ScreenRequest(out.get()))), hostapi::kOk);
  const auto& texts = RecordingOf(out.get()).texts;
  ASSERT_EQ(texts.size(), std::size(cases));
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(texts[i].align, cases[i].align) << "at " << cases[i].lx;
    EXPECT_EQ(texts[i].device.x, ScreenX(cases[i].lx));
    EXPECT_TRUE(texts[i].visible);  // inside the plot, none cut at an edge
  }
}

TEST_F(LabelDraw, LogicalUnitsAreMappedOntoTheViewport) {
  // Twice as many logical units as device units each way.
  auto cg = Chromatogram({});
  AddLabelled(cg, 200, 100, 100);
  hostapi::LabelDrawRequest r = WholeMinutes(ScreenRequest(out.get()));
  r.x1 = 800;
  r.y0 = 600;
  ASSERT_EQ(Draw(cg, r), hostapi::kOk);
  const auto& texts = RecordingOf(out.get()).texts;
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].device.x, kPlot.left + 100);
  // The text height is 32 logical units here: the foot lies 32 above the point.
  EXPECT_EQ(texts[0].device.y, kPlot.top + (600 - 100 - 32) / 2);
  EXPECT_EQ(texts[0].align, TA_BOTTOM | TA_CENTER);
}

TEST_F(LabelDraw, ScreenPathClipsColoursAndGivesBothContextsBack) {
  SetTextColor(out.get(), RGB(255, 0, 0));
  SetTextAlign(out.get(), TA_BASELINE);
  const DcState outBefore = StateOf(out.get());
  const DcState attributeBefore = StateOf(attribute.get());
  auto cg = Chromatogram({});
  AddLabelled(cg, 1.5, 100, 501);
  AddLabelled(cg, 2.5, 150, 502);
  AddLabelled(cg, 3.5, 200, 503);
  ASSERT_EQ(Draw(cg, ScreenRequest(out.get(), attribute.get())), hostapi::kOk);

  const auto& o = RecordingOf(out.get());
  const auto& a = RecordingOf(attribute.get());
  ASSERT_EQ(o.texts.size(), 3u);
  for (const auto& t : o.texts) {
    EXPECT_EQ(t.color, kTextColor);
    EXPECT_EQ(t.bkMode, TRANSPARENT);
    // The plot with its right and bottom edges included.
    EXPECT_EQ(t.clip.left, kPlot.left);
    EXPECT_EQ(t.clip.top, kPlot.top);
    EXPECT_EQ(t.clip.right, kPlot.right + 1);
    EXPECT_EQ(t.clip.bottom, kPlot.bottom + 1);
  }
  EXPECT_TRUE(o.state == outBefore);
  EXPECT_TRUE(a.state == attributeBefore);
  EXPECT_EQ(o.saveDepth, 0);
  EXPECT_EQ(a.saveDepth, 0);
  // Saved and restored once per draw, not once per label.
  EXPECT_EQ(o.stateCalls.at("SaveDC"), 1);
  EXPECT_EQ(o.stateCalls.at("RestoreDC"), 1);
  EXPECT_EQ(a.stateCalls.at("SaveDC"), 1);
  EXPECT_EQ(a.stateCalls.at("RestoreDC"), 1);
  // Texts are measured, and the mapping read, on the attribute DC.
  EXPECT_EQ(a.reads.at("GetTextExtentPointA"), 3);
  EXPECT_EQ(o.reads.count("GetTextExtentPointA"), 0u);
  EXPECT_EQ(a.reads.at("GetWindowExtEx"), 3);
}

TEST_F(LabelDraw, ScreenPathOnOneContextGivesItBack) {
  const DcState before = StateOf(out.get());
  auto cg = Chromatogram({});
  AddLabelled(cg, 1.5, 100, 501);
  AddLabelled(cg, 2.5, 100, 502);
  hostapi::LabelDrawRequest r = ScreenRequest(out.get());
  r.attributeDC = nullptr;  // measured on the output DC
  ASSERT_EQ(Draw(cg, r), hostapi::kOk);
  const auto& o = RecordingOf(out.get());
  EXPECT_EQ(o.texts.size(), 2u);
  EXPECT_TRUE(o.state == before);
  EXPECT_EQ(o.stateCalls.at("SaveDC"), 1);
  EXPECT_EQ(o.reads.at("GetTextExtentPointA"), 2);
}

TEST_F(LabelDraw, ARequestOfAnotherKindLeavesBothContextsUntouched) {
  const DcState outBefore = StateOf(out.get());
  const DcState attributeBefore = StateOf(attribute.get());
  auto cg = Chromatogram({});
  AddLabelled(cg, 1.5, 100, 501);
  for (const std::int32_t printer : {0, 1}) {
    hostapi::LabelDrawRequest r = ScreenRequest(out.get(), attribute.get());
    r.kind = 2;
    r.printer = printer;
    ASSERT_EQ(Draw(cg, r), hostapi::kOk);
  }
  for (HDC dc : {out.get(), attribute.get()}) {
    const auto& rec = RecordingOf(dc);
    EXPECT_TRUE(rec.texts.empty());
    EXPECT_EQ(rec.stateChanges, 0);
    EXPECT_TRUE(rec.reads.empty());
  }
  EXPECT_TRUE(StateOf(out.get()) == outBefore);
  EXPECT_TRUE(StateOf(attribute.get()) == attributeBefore);
}

TEST_F(LabelDraw, AResultWithoutItemsIsMeasuredAndPlacedWithAnEmptyText) {
  auto cg = Chromatogram({});
  ASSERT_EQ(AddResult(cg, 3.0, 120), hostapi::kOk);
  ASSERT_EQ(Draw(cg, ScreenRequest(out.get())), hostapi::kOk);
  const auto& rec = RecordingOf(out.get());
  ASSERT_EQ(rec.texts.size(), 1u);
  EXPECT_EQ(rec.texts[0].text, "");
  EXPECT_EQ(rec.texts[0].device.x, ScreenX(200));
  EXPECT_EQ(rec.texts[0].device.y, ScreenY(120));
  EXPECT_EQ(rec.texts[0].align, TA_BOTTOM | TA_CENTER);
  EXPECT_EQ(rec.reads.at("GetTextExtentPointA"), 1);
}

TEST_F(LabelDraw, PrinterPathDrawsOnlyAnchorsInsideThePlotRectangle) {
  struct Case {
    LONG lx, ly;
    bool drawn;
  };
  for (const Case& c : {Case{0, 0, true}, Case{399, 299, true}, Case{400, 100, false}, Case{200, 300, false},
                        Case{200, 299, true}, Case{400, 300, false}}) {
    auto cg = Chromatogram({});
    AddLabelled(cg, c.lx, c.ly, 100);
    ScopedDC dc(platform::gdi::CreateRecordingDC(500, 400));
    ASSERT_EQ(Draw(cg, WholeMinutes(PrinterRequest(dc.get()))), hostapi::kOk);
    const auto& texts = RecordingOf(dc.get()).texts;
    ASSERT_EQ(texts.size(), c.drawn ? 1u : 0u) << "anchor " << c.lx << "," << c.ly;
    if (!c.drawn) continue;
    EXPECT_EQ(texts[0].device.x, kPlot.left + c.lx);
    EXPECT_EQ(texts[0].device.y, kPlot.top + c.ly);
  }
}

TEST_F(LabelDraw, PrinterPathUsesTheEstimatedWidthTheOffsetAndNoSavedState) {
  struct Case {
    LONG lx;
    UINT align;
  };
  const Case cases[] = {{28, TA_BOTTOM | TA_LEFT}, {29, TA_BOTTOM | TA_CENTER}, {371, TA_BOTTOM | TA_CENTER},
                        {372, TA_BOTTOM | TA_RIGHT}};
  auto cg = Chromatogram({});
  for (const Case& c : cases) AddLabelled(cg, c.lx, 100, 100);
  hostapi::LabelDrawRequest r = WholeMinutes(PrinterRequest(out.get()));
  r.yOffset = 5;
  ASSERT_EQ(Draw(cg, r), hostapi::kOk);
  const auto& rec = RecordingOf(out.get());
  ASSERT_EQ(rec.texts.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(rec.texts[i].align, cases[i].align) << "at " << cases[i].lx;
    EXPECT_EQ(rec.texts[i].device.y, kPlot.top + 5 + 100);
    EXPECT_EQ(rec.texts[i].color, kTextColor);
  }
  EXPECT_EQ(rec.stateCalls.count("SaveDC"), 0u);
  EXPECT_EQ(rec.stateCalls.count("IntersectClipRect"), 0u);
  EXPECT_EQ(rec.stateCalls.count("SetMapMode"), 0u);
  EXPECT_EQ(rec.state.textColor, kTextColor);  // left as set
}

}  // namespace
}  // namespace quillet::test

// Device contexts on their own (recording back end): the mapping, saved
// states, clipping, text placement by alignment, and the hit test.
#include <gtest/gtest.h>

#include "drawing_fixture.hpp"

namespace quillet::test {
namespace {

using platform::gdi::DcState;
using platform::gdi::kRecordingAscent;
using platform::gdi::kRecordingCellHeight;
using platform::gdi::kRecordingCellWidth;

// The tests use these inside EXPECT_TRUE, where the comparison is compiled in this namespace.
// EXPECT_EQ would compare inside gtest, which does not look here for operators.
bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }
bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

DcState StateOf(HDC dc) {
  DcState s{};
  EXPECT_TRUE(platform::gdi::CurrentState(dc, &s));
  return s;
}

class DeviceContext : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so every test starts with an unsaved DC in its
  // default state.
  ScopedDC dc{platform::gdi::CreateRecordingDC(500, 400)};
};

TEST_F(DeviceContext, AnisotropicMappingTakesWindowToViewport) {
  // The mode is set first because MM_TEXT ignores extents. After that, device = (logical - window
  // origin) * viewport extent / window extent + viewport origin.
  ASSERT_EQ(SetMapMode(dc.get(), MM_ANISOTROPIC), MM_TEXT);
  ASSERT_TRUE(SetWindowExtEx(dc.get(), 1000, 500, nullptr));
  ASSERT_TRUE(SetViewportExtEx(dc.get(), 400, -300, nullptr));
  ASSERT_TRUE(SetWindowOrgEx(dc.get(), 100, 500, nullptr));
  ASSERT_TRUE(SetViewportOrgEx(dc.get(), 50, 40, nullptr));
  struct Case {
    POINT logical, device;
  };
  // For (600, 250): x is 500 * 400 / 1000 + 50 = 250, and y is -250 * -300 / 500 + 40 = 190. The
  // last case lies outside the window and is mapped by the same rule, even to a negative y. All
  // the divisions come out even, so the way back is exact.
  for (const Case& c : {Case{{100, 500}, {50, 40}}, Case{{1100, 0}, {450, 340}}, Case{{600, 250}, {250, 190}},
                        Case{{0, 600}, {10, -20}}}) {
    POINT p = c.logical;
    ASSERT_TRUE(LPtoDP(dc.get(), &p, 1));
    EXPECT_TRUE(p == c.device) << c.logical.x << "," << c.logical.y << " -> " << p.x << "," << p.y;
    ASSERT_TRUE(DPtoLP(dc.get(), &p, 1));
    EXPECT_TRUE(p == c.logical);
  }
  SIZE windowExt{}, viewportExt{};
  POINT windowOrg{}, viewportOrg{};
  ASSERT_TRUE(GetWindowExtEx(dc.get(), &windowExt));
  ASSERT_TRUE(GetViewportExtEx(dc.get(), &viewportExt));
  ASSERT_TRUE(GetWindowOrgEx(dc.get(), &windowOrg));
  ASSERT_TRUE(GetViewportOrgEx(dc.get(), &viewportOrg));
  EXPECT_EQ(windowExt.cx, 1000);
  EXPECT_EQ(windowExt.cy, 500);
  EXPECT_EQ(viewportExt.cx, 400);
  EXPECT_EQ(viewportExt.cy, -300);
  EXPECT_TRUE(windowOrg == (POINT{100, 500}));
  EXPECT_TRUE(viewportOrg == (POINT{50, 40}));
}

TEST_F(DeviceContext, TextModeKeepsUnitExtentsAndZeroExtentsAreRefused) {
  SIZE previous{};
  EXPECT_TRUE(SetWindowExtEx(dc.get(), 10, 10, &previous));  // ignored in MM_TEXT
  SIZE extent{};
  GetWindowExtEx(dc.get(), &extent);
  EXPECT_EQ(extent.cx, 1);
  SetMapMode(dc.get(), MM_ANISOTROPIC);
  ASSERT_TRUE(SetWindowExtEx(dc.get(), 10, 20, nullptr));
  // One zero is enough to refuse the whole call; the good value beside it is not taken either, and
  // the extents stay (10, 20).
  EXPECT_FALSE(SetWindowExtEx(dc.get(), 0, 20, nullptr));
  EXPECT_FALSE(SetViewportExtEx(dc.get(), 5, 0, nullptr));
  GetWindowExtEx(dc.get(), &extent);
  EXPECT_EQ(extent.cx, 10);
  EXPECT_EQ(extent.cy, 20);
  // Back to MM_TEXT: the extents are (1, 1) again.
  EXPECT_EQ(SetMapMode(dc.get(), MM_TEXT), MM_ANISOTROPIC);
  GetWindowExtEx(dc.get(), &extent);
  EXPECT_EQ(extent.cx, 1);
  EXPECT_EQ(extent.cy, 1);
}

TEST_F(DeviceContext, RestoreGoesBackToTheSavedLevel) {
  const DcState initial = StateOf(dc.get());
  // Each level holds the state before the changes that follow it: level 1 is `initial`, level 2
  // adds the text colour, and level 3 adds the alignment, which makes it equal to `second`.
  EXPECT_EQ(SaveDC(dc.get()), 1);
  SetTextColor(dc.get(), RGB(1, 2, 3));
  EXPECT_EQ(SaveDC(dc.get()), 2);
  SetTextAlign(dc.get(), TA_RIGHT);
  const DcState second = StateOf(dc.get());
  EXPECT_EQ(SaveDC(dc.get()), 3);
  SetMapMode(dc.get(), MM_ANISOTROPIC);
  IntersectClipRect(dc.get(), 0, 0, 10, 10);

  // Three levels are saved, so 4 and -4 both reach past them, and 0 names none.
  EXPECT_FALSE(RestoreDC(dc.get(), 4));   // no such level
  EXPECT_FALSE(RestoreDC(dc.get(), -4));
  EXPECT_FALSE(RestoreDC(dc.get(), 0));
  EXPECT_EQ(StateOf(dc.get()).mapMode, MM_ANISOTROPIC);  // refused restores change nothing

  // A negative number counts back from the newest save, so -1 takes off level 3; a positive one
  // names the level itself.
  ASSERT_TRUE(RestoreDC(dc.get(), -1));
  EXPECT_TRUE(StateOf(dc.get()) == second);
  ASSERT_TRUE(RestoreDC(dc.get(), 1));  // level 1 and everything above it
  EXPECT_TRUE(StateOf(dc.get()) == initial);
  EXPECT_EQ(platform::gdi::RecordingOf(dc.get())->saveDepth, 0);
  EXPECT_FALSE(RestoreDC(dc.get(), -1));
}

TEST_F(DeviceContext, ClipIntersectsInDeviceUnitsWithRightAndBottomOutside) {
  SetMapMode(dc.get(), MM_ANISOTROPIC);
  SetWindowExtEx(dc.get(), 2, 2, nullptr);
  SetViewportExtEx(dc.get(), 1, 1, nullptr);
  // Two logical units make one device unit, so 100..300 becomes 50..150. The second rectangle
  // becomes 100..200 by 0..125, and the overlap with the first is 100..150 by 50..125.
  EXPECT_EQ(IntersectClipRect(dc.get(), 100, 100, 300, 300), SIMPLEREGION);
  EXPECT_TRUE(StateOf(dc.get()).clip == (RECT{50, 50, 150, 150}));
  EXPECT_EQ(IntersectClipRect(dc.get(), 200, 0, 400, 250), SIMPLEREGION);
  EXPECT_TRUE(StateOf(dc.get()).clip == (RECT{100, 50, 150, 125}));

  // The clip is kept in device units and survives the change of mode, so the positions below can
  // be compared with it directly.
  SetMapMode(dc.get(), MM_TEXT);
  SetTextAlign(dc.get(), TA_LEFT | TA_TOP);
  TextOutA(dc.get(), 149, 60, "a", 1);  // its cell starts on the last column inside
  TextOutA(dc.get(), 150, 60, "a", 1);  // on the right edge: outside
  TextOutA(dc.get(), 120, 125, "a", 1);  // on the bottom edge: outside
  const auto& texts = platform::gdi::RecordingOf(dc.get())->texts;
  // Texts outside the clip are recorded as well, and only marked as not visible.
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_TRUE(texts[0].visible);
  EXPECT_FALSE(texts[1].visible);
  EXPECT_FALSE(texts[2].visible);
  EXPECT_EQ(IntersectClipRect(dc.get(), 0, 0, 10, 10), NULLREGION);
}

TEST_F(DeviceContext, AlignmentPlacesTheCellAroundTheReferencePoint) {
  const int w = 3 * kRecordingCellWidth;
  const int h = kRecordingCellHeight;
  struct Case {
    UINT align;
    LONG left, top;
  };
  // Cells are 8 wide, so "abc" takes 24: right alignment puts the left edge at 76 and centring
  // puts it at 88. Baseline alignment raises the cell by the ascent, not by its full height.
  const Case cases[] = {
      {TA_LEFT | TA_TOP, 100, 200},           {TA_RIGHT | TA_TOP, 100 - w, 200},
      {TA_CENTER | TA_TOP, 100 - w / 2, 200}, {TA_LEFT | TA_BOTTOM, 100, 200 - h},
      {TA_RIGHT | TA_BOTTOM, 100 - w, 200 - h}, {TA_CENTER | TA_BOTTOM, 100 - w / 2, 200 - h},
      {TA_LEFT | TA_BASELINE, 100, 200 - kRecordingAscent},
      {TA_CENTER | TA_BASELINE, 100 - w / 2, 200 - kRecordingAscent},
  };
  for (const Case& c : cases) {
    SetTextAlign(dc.get(), c.align);
    TextOutA(dc.get(), 100, 200, "abc", 3);
    // The recording grows through the loop, so the newest entry belongs to this case.
    const auto& t = platform::gdi::RecordingOf(dc.get())->texts.back();
    EXPECT_EQ(t.align, c.align);
    // The recorded device point is the reference point whatever the alignment; only the bounds
    // move.
    EXPECT_TRUE(t.device == (POINT{100, 200}));
    EXPECT_TRUE(t.bounds == (RECT{c.left, c.top, c.left + w, c.top + h})) << "align " << c.align;
  }
}

TEST_F(DeviceContext, TextExtentIsInLogicalUnits) {
  SIZE size{};
  ASSERT_TRUE(GetTextExtentPointA(dc.get(), "945.7 M", 7, &size));
  EXPECT_EQ(size.cx, 7 * kRecordingCellWidth);
  EXPECT_EQ(size.cy, kRecordingCellHeight);
  SetMapMode(dc.get(), MM_ANISOTROPIC);
  SetWindowExtEx(dc.get(), 1000, 300, nullptr);
  SetViewportExtEx(dc.get(), 500, -600, nullptr);  // 2 logical per device across, 1/2 down
  // Five cells are 40 device units, or 80 logical ones. The negative viewport extent turns the y
  // axis round but must not make the height negative.
  ASSERT_TRUE(GetTextExtentPointA(dc.get(), "945.7 M", 5, &size));  // only the first 5 bytes
  EXPECT_EQ(size.cx, 2 * 5 * kRecordingCellWidth);
  EXPECT_EQ(size.cy, kRecordingCellHeight / 2);
  // Characters, not bytes: "色谱" is two cells.
  ASSERT_TRUE(GetTextExtentPointA(dc.get(), "\xE8\x89\xB2\xE8\xB0\xB1", 6, &size));
  EXPECT_EQ(size.cx, 2 * 2 * kRecordingCellWidth);
}

TEST_F(DeviceContext, UpdateCpWritesAtAndMovesTheCurrentPosition) {
  MoveToEx(dc.get(), 10, 20, nullptr);
  SetTextAlign(dc.get(), TA_UPDATECP);
  // With TA_UPDATECP the coordinates (300, 300) are ignored. The first text starts at the current
  // position (10, 20) and moves it right by two cells, to 26, where "c" begins.
  TextOutA(dc.get(), 300, 300, "ab", 2);
  TextOutA(dc.get(), 300, 300, "c", 1);
  const auto& texts = platform::gdi::RecordingOf(dc.get())->texts;
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_TRUE(texts[0].device == (POINT{10, 20}));
  EXPECT_TRUE(texts[1].device == (POINT{10 + 2 * kRecordingCellWidth, 20}));
}

TEST(PtInRectTest, LeftAndTopEdgesInsideRightAndBottomOutside) {
  const RECT r{10, 20, 30, 40};
  struct Case {
    POINT p;
    BOOL inside;
  };
  // The last point inside is (29, 39), so the rectangle holds exactly 20 by 20 points.
  for (const Case& c : {Case{{10, 20}, TRUE_}, Case{{29, 39}, TRUE_}, Case{{30, 25}, FALSE_}, Case{{15, 40}, FALSE_},
                        Case{{9, 25}, FALSE_}, Case{{15, 19}, FALSE_}}) {
    EXPECT_EQ(PtInRect(&r, c.p), c.inside) << c.p.x << "," << c.p.y;
  }
  EXPECT_EQ(PtInRect(nullptr, POINT{0, 0}), FALSE_);
}

TEST(DeviceContextHandles, UnknownOrDeletedHandlesAreRefused) {
  // A raw handle instead of a ScopedDC, because the test deletes it itself and goes on using the
  // dead value.
  HDC dc = platform::gdi::CreateRecordingDC(10, 10);
  ASSERT_NE(dc, nullptr);
  ASSERT_TRUE(DeleteDC(dc));
  SIZE size{};
  EXPECT_EQ(SaveDC(dc), 0);
  EXPECT_FALSE(TextOutA(dc, 0, 0, "x", 1));
  EXPECT_FALSE(GetTextExtentPointA(dc, "x", 1, &size));
  // Each call has its own failure value. Zero is a valid alignment, so SetTextAlign reports
  // GDI_ERROR where SaveDC and SetMapMode return 0.
  EXPECT_EQ(SetTextAlign(dc, TA_RIGHT), GDI_ERROR);
  EXPECT_EQ(SetMapMode(dc, MM_ANISOTROPIC), 0);
  EXPECT_FALSE(DeleteDC(dc));
  EXPECT_EQ(platform::gdi::RecordingOf(dc), nullptr);
  EXPECT_EQ(platform::gdi::CreateRecordingDC(0, 10), nullptr);
}

}  // namespace
}  // namespace quillet::test

// Drawing while memory runs out: nothing may throw out of the draw operator
// or out of the device-context calls it makes, and the device contexts are
// still given back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing_fixture.hpp"
#include "failing_allocator.hpp"

namespace quillet::test {
namespace {

// Larger than any allocation the draw itself makes for a short label, and
// smaller than the text of a value near the largest double.
constexpr std::size_t kLongTextBytes = 256;
constexpr double kHugeValue = 1e300;  // "%.1lf" gives over 300 characters

class DrawingOutOfMemory : public DrawingTest {};

TEST_F(DrawingOutOfMemory, ALabelTextThatCannotBeMadeIsDrawnEmptyAndTheContextsAreGivenBack) {
  struct Case {
    const char* name;
    bool ion;
  };
  for (const Case& c : {Case{"MW item", false}, Case{"ion", true}}) {
    auto cg = Chromatogram({});
    ASSERT_EQ(AddResult(cg, 2.0, 100), hostapi::kOk);
    ASSERT_EQ(c.ion ? AddIon(cg, 2.0, kHugeValue, 5) : AddMw(cg, 2.0, kHugeValue, 5), hostapi::kOk);
    ScopedDC out(platform::gdi::CreateRecordingDC(500, 400));
    ScopedDC attribute(platform::gdi::CreateRecordingDC(500, 400));
    platform::gdi::DcState before{};
    ASSERT_TRUE(platform::gdi::CurrentState(out.get(), &before));
    const std::size_t refusedBefore = RefusedAllocations();
    const auto request = ScreenRequest(out.get(), attribute.get());
    hostapi::Status status = 0xFFFF;
    bool threw = false;
    {
      RefuseAllocationsFrom refuse(kLongTextBytes);
      try {
        status = Draw(cg, request);
      } catch (...) {
        threw = true;
      }
    }
    EXPECT_FALSE(threw) << c.name;
    EXPECT_EQ(status, hostapi::kOk) << c.name;
    EXPECT_GT(RefusedAllocations(), refusedBefore) << c.name;
    const auto& rec = RecordingOf(out.get());
    ASSERT_EQ(rec.texts.size(), 1u) << c.name;
    EXPECT_EQ(rec.texts[0].text, "") << c.name;
    EXPECT_EQ(rec.saveDepth, 0) << c.name;
    EXPECT_TRUE(rec.state == before) << c.name;
    EXPECT_EQ(RecordingOf(attribute.get()).saveDepth, 0) << c.name;
  }
}

TEST_F(DrawingOutOfMemory, TheSameLabelIsDrawnWhenMemoryIsThere) {
  auto cg = Chromatogram({});
  ASSERT_EQ(AddResult(cg, 2.0, 100), hostapi::kOk);
  ASSERT_EQ(AddMw(cg, 2.0, kHugeValue, 5), hostapi::kOk);
  ScopedDC out(platform::gdi::CreateRecordingDC(500, 400));
  ASSERT_EQ(Draw(cg, ScreenRequest(out.get())), hostapi::kOk);
  const auto texts = Texts(out.get());
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_GT(texts[0].size(), kLongTextBytes);
  EXPECT_EQ(texts[0].substr(texts[0].size() - 4), ".0 M");
}

TEST_F(DrawingOutOfMemory, ASaveThatFailsLeavesTheHostsOwnSavedStateAlone) {
  auto cg = Chromatogram({});
  AddLabelled(cg, 2.0, 100, 502);
  ScopedDC out(platform::gdi::CreateRecordingDC(500, 400));
  ScopedDC attribute(platform::gdi::CreateRecordingDC(500, 400));
  // The host has saved each DC once; saving again must grow the saved-state
  // lists, which needs more memory than drawing a short label does.
  ASSERT_EQ(SaveDC(out.get()), 1);
  ASSERT_EQ(SaveDC(attribute.get()), 1);
  const auto request = ScreenRequest(out.get(), attribute.get());
  hostapi::Status status = 0xFFFF;
  bool threw = false;
  {
    RefuseAllocationsFrom refuse(200);
    try {
      status = Draw(cg, request);
    } catch (...) {
      threw = true;
    }
  }
  EXPECT_FALSE(threw);
  EXPECT_EQ(status, hostapi::kOk);
  EXPECT_EQ(Texts(out.get()), std::vector<std::string>{"502.0 M"});
  EXPECT_EQ(RecordingOf(out.get()).saveDepth, 1);
  EXPECT_EQ(RecordingOf(attribute.get()).saveDepth, 1);
}

TEST(DeviceContextOutOfMemory, CallsThatCannotGetMemoryFailInsteadOfThrowing) {
  const std::string longText(4 * kLongTextBytes, 'x');
  const int length = static_cast<int>(longText.size());
  ScopedDC dc(platform::gdi::CreateRecordingDC(500, 400));
  // Fill the saved-state list's first block now, so that the next save must grow it.
  ASSERT_EQ(SaveDC(dc.get()), 1);
  int saved = -1;
  BOOL measured = TRUE_, drawn = TRUE_;
  bool threw = false;
  SIZE extent{};
  {
    // Nothing that reports a failure may run while every allocation fails.
    RefuseAllocationsFrom refuse(1);
    try {
      saved = SaveDC(dc.get());
      measured = GetTextExtentPointA(dc.get(), longText.c_str(), length, &extent);
      drawn = TextOutA(dc.get(), 10, 10, longText.c_str(), length);
    } catch (...) {
      threw = true;
    }
  }
  EXPECT_FALSE(threw);
  EXPECT_EQ(saved, 0);
  EXPECT_EQ(measured, FALSE_);
  EXPECT_EQ(drawn, FALSE_);
  EXPECT_TRUE(platform::gdi::RecordingOf(dc.get())->texts.empty());
  // The state saved before is still there to go back to.
  EXPECT_EQ(RestoreDC(dc.get(), -1), TRUE_);
  EXPECT_EQ(platform::gdi::RecordingOf(dc.get())->saveDepth, 0);
}

}  // namespace
}  // namespace quillet::test

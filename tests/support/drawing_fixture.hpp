#pragma once
// Results put on a chromatogram through the plug-in's commands, and drawn
// the way the host draws them: the label's operator entry, code 9, with a
// draw request the test fills in.
#include <cstdint>
#include <string>
#include <vector>

#include "hostapi/label_draw.hpp"
#include "platform/gdi.hpp"
#include "platform/gdi_surfaces.hpp"
#include "quillet_fixture.hpp"

namespace quillet::test {

// A device context deleted at the end of the test.
class ScopedDC {
 public:
  explicit ScopedDC(HDC dc) : dc_(dc) {}
  ~ScopedDC() {
    if (dc_ != nullptr) DeleteDC(dc_);
  }
  ScopedDC(const ScopedDC&) = delete;
  ScopedDC& operator=(const ScopedDC&) = delete;
  HDC get() const { return dc_; }

 private:
  HDC dc_;
};

// The plot of every request below: a 400 x 300 area at (50, 40) on a
// 500 x 400 surface, one logical unit per device unit, y up. A time unit is
// a hundredth of a minute; visible times are 1 to 5 minutes.
inline constexpr RECT kPlot{50, 40, 450, 340};
inline constexpr COLORREF kTextColor = RGB(10, 120, 200);

inline hostapi::LabelDrawRequest ScreenRequest(HDC output, HDC attribute = nullptr) {
  hostapi::LabelDrawRequest r{};
  r.kind = hostapi::kLabelDrawKind;
  r.printer = 0;
  r.outputDC = output;
  r.attributeDC = attribute != nullptr ? attribute : output;
  r.textColor = kTextColor;
  r.plot = kPlot;
  r.x0 = 0;
  r.x1 = 400;
  r.y0 = 300;
  r.y1 = 0;
  r.xmin = 100;
  r.xmax = 500;
  r.ymin = 0;
  r.ymax = 300;
  r.timeScale = 100;
  r.xShift = 0;
  r.yShift = 0;
  r.viewportWidth = 400;
  r.viewportHeight = 300;
  return r;
}

inline hostapi::LabelDrawRequest PrinterRequest(HDC output) {
  hostapi::LabelDrawRequest r = ScreenRequest(output);
  r.printer = 1;
  r.averageCharWidth = platform::gdi::kRecordingCellWidth;
  r.yOffset = 0;
  return r;
}

class DrawingTest : public PluginTest {
 public:
  // Public so that case tables can fill a chromatogram through them.
  hostapi::Status AddResult(const host::ObjectRef& cg, double rt, double abundance) {
    return Call("ADDRETRESULT", {cg, rt, abundance});
  }
  hostapi::Status AddMw(const host::ObjectRef& cg, double rt, double mw, double abundance) {
    return Call("ADDMWITEM", {cg, rt, mw, 1, 2, abundance});
  }
  hostapi::Status AddIon(const host::ObjectRef& cg, double rt, double mass, double abundance) {
    return Call("ADDIONITEM", {cg, rt, mass, abundance});
  }
  // A result with one MW item, so that every label has a text of its own.
  void AddLabelled(const host::ObjectRef& cg, double rt, double abundance, double mw) {
    ASSERT_EQ(AddResult(cg, rt, abundance), hostapi::kOk);
    ASSERT_EQ(AddMw(cg, rt, mw, 10), hostapi::kOk);
  }

 protected:
  hostapi::OBJ_BASECLASS* LabelOf(const host::ObjectRef& cg) {
    for (hostapi::OBJ_BASECLASS* o : Attached(cg))
      if (processor().KindOf(o) == host::ObjectKind::PluginObject) return o;
    return nullptr;
  }

  // Draws the label of `cg` as the host does; the operator's status.
  hostapi::Status Draw(const host::ObjectRef& cg, const hostapi::LabelDrawRequest& request) {
    hostapi::OBJ_BASECLASS* label = LabelOf(cg);
    EXPECT_NE(label, nullptr);
    if (label == nullptr) return 0xFFFF;
    return processor().DrawObject(label, request);
  }

  static const platform::gdi::Recording& RecordingOf(HDC dc) {
    const platform::gdi::Recording* r = platform::gdi::RecordingOf(dc);
    EXPECT_NE(r, nullptr);
    static const platform::gdi::Recording empty{};
    return r != nullptr ? *r : empty;
  }
  static std::vector<std::string> Texts(HDC dc) {
    std::vector<std::string> texts;
    for (const auto& t : RecordingOf(dc).texts) texts.push_back(t.text);
    return texts;
  }
};

}  // namespace quillet::test

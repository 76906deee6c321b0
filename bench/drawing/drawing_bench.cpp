// Drawing 10,000 visible labels through the plug-in's draw operator (code 9)
// against drawing the same 10,000 texts, at the same points and with the
// same alignments, with TextOutA straight onto the same device context (a
// cairo image surface). Limit: the labels cost at most twice the plain texts.
//
// Both are timed in turns, several rounds each, in one run; the medians are
// compared. Exit status 1 when the limit is not met.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "host/plugin.hpp"
#include "plugin_session.hpp"
#include "host/processor.hpp"
#include "hostapi/label_draw.hpp"
#include "hostapi/operators.hpp"
#include "platform/gdi.hpp"
#include "platform/gdi_surfaces.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kLabels = 10000;
constexpr int kRounds = 7;
constexpr double kLimit = 2.0;
constexpr int kWidth = 2000;
constexpr int kHeight = 800;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

hostapi::LabelDrawRequest Request(HDC dc, bool printer) {
  hostapi::LabelDrawRequest r{};
  r.kind = hostapi::kLabelDrawKind;
  r.printer = printer ? 1 : 0;
  r.outputDC = r.attributeDC = dc;
  r.textColor = RGB(150, 0, 90);
  r.plot = {40, 40, kWidth - 40, kHeight - 40};
  r.x0 = 0;
  r.x1 = printer ? kWidth - 80 : 10000;
  r.y0 = printer ? kHeight - 80 : 8000;
  r.y1 = 0;
  r.timeScale = printer ? 19 : 100;  // 100 minutes over the plot's width either way
  r.xmin = 0;
  r.xmax = 10000;
  r.ymin = 0;
  r.ymax = 8000;
  r.xShift = 0;
  r.yShift = printer ? 4 : 0;
  r.viewportWidth = kWidth - 80;
  r.viewportHeight = kHeight - 80;
  r.averageCharWidth = 7;
  r.yOffset = 14;
  return r;
}

// A DC that is deleted on every way out.
struct OwnedDC {
  HDC dc;
  ~OwnedDC() {
    if (dc != nullptr) DeleteDC(dc);
  }
};

struct Comparison {
  double labels = 0;
  double texts = 0;
};

// Times the draw operator on `dc` against replaying what it drew, as
// plain TextOutA calls, on the same DC.
bool Compare(host::CommandProcessor& p, hostapi::OBJ_BASECLASS* label, HDC dc, bool printer, Comparison* out) {
  const hostapi::LabelDrawRequest request = Request(dc, printer);
  // What the labels are: drawn once on a recording DC of the same size.
  OwnedDC recording{platform::gdi::CreateRecordingDC(kWidth, kHeight)};
  const hostapi::LabelDrawRequest recorded = Request(recording.dc, printer);
  p.CallOperator(label, hostapi::kOperatorDraw, reinterpret_cast<std::intptr_t>(&recorded), 0);
  const auto& texts = platform::gdi::RecordingOf(recording.dc)->texts;
  const auto visible = std::count_if(texts.begin(), texts.end(), [](const auto& t) { return t.visible; });
  if (texts.size() != static_cast<std::size_t>(kLabels) || visible != kLabels) {
    std::fprintf(stderr, "expected %d visible labels, got %zu (%ld visible)\n", kLabels, texts.size(),
                 static_cast<long>(visible));
    return false;
  }

  std::vector<double> labelTimes, textTimes;
  for (int round = 0; round < kRounds; ++round) {
    const auto a = Clock::now();
    if (p.CallOperator(label, hostapi::kOperatorDraw, reinterpret_cast<std::intptr_t>(&request), 0) != hostapi::kOk) return false;
    const auto b = Clock::now();
    SaveDC(dc);
    SetTextColor(dc, request.textColor);
    SetBkMode(dc, TRANSPARENT);
    UINT align = GDI_ERROR;
    for (const auto& t : texts) {
      if (t.align != align) SetTextAlign(dc, align = t.align);
      TextOutA(dc, t.device.x, t.device.y, t.text.c_str(), static_cast<int>(t.text.size()));
    }
    RestoreDC(dc, -1);
    const auto c = Clock::now();
    labelTimes.push_back(Seconds(b - a));
    textTimes.push_back(Seconds(c - b));
  }
  out->labels = Median(labelTimes);
  out->texts = Median(textTimes);
  return true;
}

}  // namespace

int main() {
  host::Session session;
  if (!bench::OpenPlugin(session, QUILLET_PLUGIN_PATH)) return 1;
  host::CommandProcessor& p = session.processor();
  host::ObjectRef cg = p.MakeChromatogram({});
  for (int i = 0; i < kLabels; ++i) {
    const double rt = i / 100.0;
    std::vector<host::ObjectRef> keep;
    for (double v : {rt, 1000.0 + (i % 500) * 10.0, 500.37 + i % 400, 1.0, 3.0, 10.0}) keep.push_back(p.MakeNumber(v));
    const std::vector<hostapi::OBJ_BASECLASS*> result{cg.get(), keep[0].get(), keep[1].get()};
    const std::vector<hostapi::OBJ_BASECLASS*> mw{cg.get(), keep[0].get(), keep[2].get(),
                                                  keep[3].get(), keep[4].get(), keep[5].get()};
    if (p.CallCommand("ADDRETRESULT", result) != 0 || p.CallCommand("ADDMWITEM", mw) != 0) {
      std::fprintf(stderr, "could not add result %d\n", i);
      return 1;
    }
  }
  hostapi::OBJ_BASECLASS* label = nullptr;
  for (hostapi::OBJ_BASECLASS* o : p.DataOf(cg.get())->attached())
    if (p.KindOf(o) == host::ObjectKind::PluginObject) label = o;
  if (label == nullptr) return 1;

  OwnedDC dc{platform::gdi::CreateCairoDC(platform::gdi::SurfaceKind::Png, "/dev/null", kWidth, kHeight)};
  if (dc.dc == nullptr) return 1;
  bool ok = true;
  for (const bool printer : {false, true}) {
    Comparison c;
    if (!Compare(p, label, dc.dc, printer, &c)) return 1;
    const double ratio = c.labels / c.texts;
    std::printf("%s: %d labels %.2f ms, the same texts with TextOutA %.2f ms, ratio %.2f (limit %.1f)\n",
                printer ? "printer path" : "screen path", kLabels, c.labels * 1e3, c.texts * 1e3, ratio, kLimit);
    ok = ok && ratio <= kLimit;
  }
  std::printf("%s\n", ok ? "within the limit" : "OVER THE LIMIT");
  return ok ? 0 : 1;
}

// The attached objects of the chromatogram draw themselves: the host hands
// each one a draw request describing this plot (its draw operator).
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/gdi.hpp"
#include "plot/plot_drawing.hpp"

namespace host::plot {

namespace {

// The characters labels are made of, for the printer's average width.
constexpr char kLabelCharacters[] = "0123456789. MI*";

}  // namespace

void UsePrinterMapping(HDC dc, const PlotFrame& frame, const PlotPage& page) {
  const RECT area = PlotArea(page);
  // A plot printed in a part of a page has the DC's origin moved to the
  // part's top left: the plot area lies that much further on.
  POINT origin{};
  GetViewportOrgEx(dc, &origin);
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, frame.logicalWidth, frame.logicalHeight, nullptr);
  SetViewportExtEx(dc, area.right - area.left, -(area.bottom - area.top), nullptr);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetViewportOrgEx(dc, origin.x + area.left, origin.y + area.bottom, nullptr);
}

hostapi::LabelDrawRequest MakeLabelDrawRequest(const PlotFrame& frame, const PlotPage& page, HDC dc) {
  hostapi::LabelDrawRequest r{};
  const RECT area = PlotArea(page);
  r.kind = hostapi::kLabelDrawKind;
  r.printer = page.printer ? 1 : 0;
  r.outputDC = dc;
  r.attributeDC = dc;
  r.textColor = kLabelColor;
  r.x0 = 0;
  r.x1 = frame.logicalWidth;
  r.y0 = frame.logicalHeight;  // the window origin is the plot's top left
  r.y1 = 0;
  r.xmin = frame.xmin;
  r.xmax = frame.xmax;
  r.ymin = frame.ymin;
  r.ymax = frame.ymax;
  r.timeScale = frame.timeScale;
  r.xShift = frame.xShift;
  r.yShift = frame.yShift;
  r.viewportWidth = area.right - area.left;
  r.viewportHeight = area.bottom - area.top;
  if (!page.printer) {
    r.plot = area;
    return r;
  }
  r.plot = {0, 0, frame.logicalWidth, frame.logicalHeight};
  SIZE extent{};
  GetTextExtentPointA(dc, kLabelCharacters, static_cast<int>(std::strlen(kLabelCharacters)), &extent);
  r.averageCharWidth = extent.cx / static_cast<std::int32_t>(std::strlen(kLabelCharacters));
  // As on the screen, a label's foot lies one text height above its peak.
  r.yOffset = extent.cy;
  return r;
}

hostapi::Status DrawAttachedObjects(CommandProcessor& processor, const DataContent& data, HDC dc,
                                    const PlotGeometry& geometry, const PlotPage& page) {
  hostapi::Status first = hostapi::kOk;
  SaveDC(dc);
  platform::SetFont(dc, "DejaVu Sans", ScaledSize(page, kLabelFontSize));
  if (page.printer) UsePrinterMapping(dc, geometry.frame, page);
  const hostapi::LabelDrawRequest request = MakeLabelDrawRequest(geometry.frame, page, dc);
  // A copy: an operator may change what is attached while it runs.
  const std::vector<hostapi::OBJ_BASECLASS*> attached = data.attached();
  for (hostapi::OBJ_BASECLASS* object : attached) {
    if (processor.FindObjectType(object->typeId) == nullptr) continue;  // host objects draw nothing
    const hostapi::Status status =
        processor.DrawObject(object, request);
    if (status != hostapi::kOk && first == hostapi::kOk) first = status;
  }
  RestoreDC(dc, -1);
  return first;
}

}  // namespace host::plot

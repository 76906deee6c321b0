// Labels on the screen: in the plot's own mapping, clipped to the plot,
// with the device contexts given back as they were.
#include <cstdint>

#include "platform/gdi.hpp"
#include "results/drawing/label_position.hpp"
#include "results/label_drawing.hpp"

namespace quillet {

namespace {

// One past an edge, held at the largest coordinate.
std::int32_t OnePast(std::int32_t edge) { return edge == INT32_MAX ? edge : edge + 1; }

}  // namespace

void DrawLabelsOnScreen(const RetResultStore& store, const hostapi::LabelDrawRequest& request) {
  const HDC out = request.outputDC;
  const HDC attribute = request.attributeDC != nullptr ? request.attributeDC : out;
  const bool separate = attribute != out;

  // A save that failed is not undone: RestoreDC(-1) would then take back a
  // state the host saved for itself.
  const bool outSaved = SaveDC(out) != 0;
  const bool attributeSaved = separate && SaveDC(attribute) != 0;
  IntersectClipRect(out, request.plot.left, request.plot.top, OnePast(request.plot.right),
                    OnePast(request.plot.bottom));
  SetPlotMapping(request, out);
  if (separate) SetPlotMapping(request, attribute);
  SetTextColor(out, request.textColor);

  for (const auto& [key, result] : store) {
    const auto point = drawing::VisiblePosition(result, request);
    if (!point) continue;
    const std::string text = BuildLabelText(result);
    SIZE extent{};
    GetTextExtentPointA(attribute, text.c_str(), static_cast<int>(text.size()), &extent);
    const std::int32_t half = extent.cx / 2;
    SetTextAlign(out, drawing::EdgeAwareAlignment(point->x, half, request.x0, request.x1));
    TextOutUnscaled(request, point->x, drawing::Low32(static_cast<std::int64_t>(point->y) + extent.cy), text);
  }

  if (attributeSaved) RestoreDC(attribute, -1);
  if (outSaved) RestoreDC(out, -1);
}

}  // namespace quillet

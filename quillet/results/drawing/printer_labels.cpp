// Labels on the printer: in the output DC's own coordinates, with the
// plot rectangle's hit test taking the place of a clip.
#include <cstdint>

#include "platform/gdi.hpp"
#include "results/drawing/label_position.hpp"
#include "results/label_drawing.hpp"

namespace quillet {

void DrawLabelsForPrinter(const RetResultStore& store, const hostapi::LabelDrawRequest& request) {
  const HDC out = request.outputDC;
  const RECT& plot = request.plot;
  SetTextColor(out, request.textColor);

  for (const auto& [key, result] : store) {
    const auto point = drawing::VisiblePosition(result, request);
    if (!point) continue;
    const std::int32_t dx = drawing::Low32(static_cast<std::int64_t>(plot.left) + point->x);
    const std::int32_t dy =
        drawing::Low32(static_cast<std::int64_t>(request.yOffset) + plot.top + point->y);
    const std::string text = BuildLabelText(result);
    const std::int64_t half = static_cast<std::int64_t>(text.size()) * request.averageCharWidth / 2;
    SetTextAlign(out, drawing::EdgeAwareAlignment(dx, half, plot.left, plot.right));
    if (PtInRect(&plot, POINT{dx, dy})) TextOutA(out, dx, dy, text.c_str(), static_cast<int>(text.size()));
  }
}

}  // namespace quillet

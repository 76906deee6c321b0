/*
 * Sends a draw request to the printer or the screen path; other request kinds draw nothing.
 */
#include "results/label_drawing.hpp"

namespace quillet {

void DrawLabels(const RetResultStore& store, const hostapi::LabelDrawRequest& request) {
  if (request.kind != hostapi::kLabelDrawKind) return;
  if (request.printer != 0) {
    DrawLabelsForPrinter(store, request);
  } else {
    DrawLabelsOnScreen(store, request);
  }
}

}  // namespace quillet

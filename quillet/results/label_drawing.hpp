#pragma once
// Drawing a chromatogram's results as labels on the host's plot: one short
// text per visible result at its time and abundance ("945.7 M", "445.1 I*").
#include <cstdint>
#include <string>

#include "hostapi/label_draw.hpp"
#include "results/result_records.hpp"
#include "results/result_store.hpp"

namespace quillet {

// The draw operator's work: nothing unless the request's kind is 1; then the
// printer flag chooses DrawLabelsForPrinter or DrawLabelsOnScreen.
void DrawLabels(const RetResultStore& store, const hostapi::LabelDrawRequest& request);

// The label of one result: the most abundant MW item (first on ties) with
// " M", or, without MW items, the most abundant ion with " I"; one decimal;
// "*" when the result holds more items than the one shown. Empty without
// items, or when the block cannot be locked or the text cannot get memory.
std::string BuildLabelText(const RetResult& result) noexcept;

// Scales a difference by a shift: arithmetic right shift by `shift` when it
// is above 0, left shift by -shift otherwise; the low 32 bits.
std::int32_t ScaleByShift(std::int64_t difference, std::int32_t shift);

// Puts the plot mapping of `request` on `dc` (MM_ANISOTROPIC, y up,
// transparent background).
void SetPlotMapping(const hostapi::LabelDrawRequest& request, HDC dc);

// Writes `text` at device size at the device point that the attribute DC's
// mapping gives for the logical point (x, y), with the output DC's alignment.
void TextOutUnscaled(const hostapi::LabelDrawRequest& request, std::int32_t x, std::int32_t y,
                     const std::string& text);

void DrawLabelsOnScreen(const RetResultStore& store, const hostapi::LabelDrawRequest& request);
void DrawLabelsForPrinter(const RetResultStore& store, const hostapi::LabelDrawRequest& request);

}  // namespace quillet

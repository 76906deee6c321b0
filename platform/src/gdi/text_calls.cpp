// Measuring and drawing texts.
#include <new>
#include <string_view>

#include "gdi/device_context.hpp"
#include "gdi/mapping.hpp"
#include "gdi/utf8_text.hpp"
#include "platform/gdi.hpp"

using platform::gdi::Call;
using platform::gdi::DeviceContext;
using platform::gdi::FindDeviceContext;

namespace {

// Where the text's cell starts when its reference point is `ref`.
POINT CellOrigin(UINT align, POINT ref, const platform::gdi::TextMetrics& m) {
  POINT cell = ref;
  // TA_CENTER shares a bit with TA_RIGHT, so the masked value is compared whole; testing single
  // bits would take centred text for right-aligned.
  switch (align & (TA_RIGHT | TA_CENTER)) {
    case TA_RIGHT: cell.x = ref.x - m.width; break;
    // Integer division drops the odd half: a width of 41 at x = 100 starts the cell at 80.
    case TA_CENTER: cell.x = ref.x - m.width / 2; break;
    default: break;
  }
  // The vertical values overlap in the same way. With neither case matched, the reference point is
  // the top of the cell.
  switch (align & TA_BASELINE) {
    case TA_BOTTOM: cell.y = ref.y - m.height; break;
    case TA_BASELINE: cell.y = ref.y - m.ascent; break;
    default: break;
  }
  return cell;
}

// The back end measures in device units, and the caller gets logical ones. Cleaning the text
// exactly as Draw does keeps the measured and drawn widths in step.
void Measure(DeviceContext& d, std::string_view text, SIZE* size) {
  const auto clean = platform::gdi::CleanUtf8(text);
  const auto m = d.backend().Measure(d.state, clean.text);
  *size = platform::gdi::DeviceSizeToLogical(d.state, SIZE{m.width, m.height});
}

void Draw(DeviceContext& d, int x, int y, std::string_view text) {
  const auto clean = platform::gdi::CleanUtf8(text);
  // With TA_UPDATECP the text starts at the current position and moves it on.
  const bool updateCp = (d.state.textAlign & TA_UPDATECP) != 0;
  const POINT logical = updateCp ? d.state.currentPosition : POINT{x, y};
  // Mapping comes before alignment because the metrics that shift the cell are in device units.
  const POINT reference = platform::gdi::LogicalToDevice(d.state, logical);
  const auto m = d.backend().Measure(d.state, clean.text);
  const POINT cell = CellOrigin(d.state.textAlign, reference, m);
  d.backend().DrawText(d.state, cell, m, clean.text, logical, reference);
  if (updateCp) {
    // The width is added in device units and the end then mapped back, as the current position is
    // logical. A reference x of 100 and a width of 24 give device x 124. This runs after DrawText,
    // so a draw that throws leaves the position alone.
    POINT end{reference.x + m.width, reference.y};
    d.state.currentPosition = platform::gdi::DeviceToLogical(d.state, end);
  }
}

}  // namespace

extern "C" {

BOOL GetTextExtentPointA(HDC dc, LPCSTR text, int count, SIZE* size) {
  DeviceContext* d = FindDeviceContext(dc);
  // Null text is accepted only with a count of 0, as an empty text.
  if (d == nullptr || size == nullptr || count < 0 || (text == nullptr && count > 0)) return FALSE_;
  d->Note(Call::GetTextExtentPointA);
  // A text that cannot get memory is a failed call, never an exception.
  try {
    // The length comes from `count`, so the text needs no terminating zero.
    Measure(*d, std::string_view(text == nullptr ? "" : text, static_cast<std::size_t>(count)), size);
  } catch (const std::bad_alloc&) {
    return FALSE_;
  }
  return TRUE_;
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count) {
  DeviceContext* d = FindDeviceContext(dc);
  if (d == nullptr || count < 0 || (text == nullptr && count > 0)) return FALSE_;
  try {
    Draw(*d, x, y, std::string_view(text == nullptr ? "" : text, static_cast<std::size_t>(count)));
  } catch (const std::bad_alloc&) {
    return FALSE_;
  }
  return TRUE_;
}

}  // extern "C"

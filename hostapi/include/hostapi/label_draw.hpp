#pragma once
// The draw request the host hands to a label's draw operator (code 9): where
// and how to draw, and the plot's scaling. Fields stand in the host's order
// with the host's sizes; the ones marked unused are the host's own.
#include <cstdint>

#include "hostapi/revision.hpp"
#include "hostapi/win_types.hpp"

namespace hostapi {

inline constexpr std::uint16_t kLabelDrawKind = 1;  // only this kind is drawn

// The two revisions differ only in the width of the visible limits.
template <typename Limit>
struct BasicLabelDrawRequest {
  BasicLabelDrawRequest() = default;
  // The same request in the other revision's layout; visible limits that
  // narrow keep their low 32 bits.
  template <typename OtherLimit>
  explicit BasicLabelDrawRequest(const BasicLabelDrawRequest<OtherLimit>& other)
      : kind(other.kind),
        printer(other.printer),
        unused1(other.unused1),
        outputDC(other.outputDC),
        attributeDC(other.attributeDC),
        textColor(other.textColor),
        plot(other.plot),
        x0(other.x0),
        y0(other.y0),
        x1(other.x1),
        y1(other.y1),
        xmin(static_cast<Limit>(other.xmin)),
        ymin(static_cast<Limit>(other.ymin)),
        xmax(static_cast<Limit>(other.xmax)),
        ymax(static_cast<Limit>(other.ymax)),
        unused2(other.unused2),
        timeScale(other.timeScale),
        unused3(other.unused3),
        yShift(other.yShift),
        xShift(other.xShift),
        viewportWidth(other.viewportWidth),
        viewportHeight(other.viewportHeight),
        averageCharWidth(other.averageCharWidth),
        yOffset(other.yOffset) {}

  std::uint16_t kind;
  std::int32_t printer;  // 0: screen; any other value: printer
  std::int32_t unused1;
  HDC outputDC;
  HDC attributeDC;  // measures texts and holds the mapping; may be outputDC
  COLORREF textColor;
  RECT plot;  // the plot area in outputDC's coordinates
  // The logical window of the plot: x0 left, x1 right, y0 and y1 the vertical ends.
  std::int32_t x0;
  std::int32_t y0;
  std::int32_t x1;
  std::int32_t y1;
  Limit xmin;  // lowest visible time, in time units
  Limit ymin;  // lowest visible abundance
  Limit xmax;
  Limit ymax;
  std::int32_t unused2;
  std::int32_t timeScale;  // time units per minute
  std::int32_t unused3;
  // A difference d in time (abundance) units becomes d >> shift logical
  // units when shift > 0, d << -shift otherwise (low 32 bits).
  std::int32_t yShift;
  std::int32_t xShift;
  std::int32_t viewportWidth;   // device units
  std::int32_t viewportHeight;  // device units, used negated (logical y points up)
  std::int32_t averageCharWidth;  // printer: width of one character
  std::int32_t yOffset;           // printer: added to every vertical position
};

namespace current {
using LabelDrawRequest = BasicLabelDrawRequest<std::int64_t>;
}  // namespace current

namespace older {
// The visible limits are 32-bit in this revision.
using LabelDrawRequest = BasicLabelDrawRequest<std::int32_t>;
}  // namespace older

using selected::LabelDrawRequest;

}  // namespace hostapi

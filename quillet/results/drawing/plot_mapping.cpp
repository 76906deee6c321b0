// The plot mapping, and writing a text at device size at a logical point.
#include <cstdint>
#include <cstdlib>

#include "platform/gdi.hpp"
#include "results/drawing/label_position.hpp"
#include "results/label_drawing.hpp"

namespace quillet {

namespace {

HDC AttributeDC(const hostapi::LabelDrawRequest& request) {
  // A host that gives no attribute DC measures and maps on the output DC.
  return request.attributeDC != nullptr ? request.attributeDC : request.outputDC;
}

// origin + (v - from) * extentTo / extentFrom in 32-bit arithmetic: the
// product is formed first and wraps, the division cuts towards zero.
std::int32_t MapAxis(std::int32_t v, std::int32_t from, std::int32_t extentTo, std::int32_t extentFrom,
                     std::int32_t origin) {
  const auto diff = static_cast<std::uint32_t>(v) - static_cast<std::uint32_t>(from);
  const auto product = static_cast<std::int32_t>(diff * static_cast<std::uint32_t>(extentTo));
  // The one quotient that does not fit in 32 bits wraps as the product did.
  const std::int32_t quotient = (product == INT32_MIN && extentFrom == -1) ? INT32_MIN : product / extentFrom;
  return drawing::Low16Signed(static_cast<std::int32_t>(static_cast<std::uint32_t>(origin) +
                                                        static_cast<std::uint32_t>(quotient)));
}

}  // namespace

void SetPlotMapping(const hostapi::LabelDrawRequest& request, HDC dc) {
  SetMapMode(dc, MM_ANISOTROPIC);
  const std::int64_t width = std::llabs(static_cast<std::int64_t>(request.x1) - request.x0);
  const std::int64_t height = std::llabs(static_cast<std::int64_t>(request.y1) - request.y0);
  SetWindowExtEx(dc, drawing::Low16Unsigned(width), drawing::Low16Unsigned(height), nullptr);
  const auto negatedHeight = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(request.viewportHeight));
  SetViewportExtEx(dc, request.viewportWidth, negatedHeight, nullptr);
  SetWindowOrgEx(dc, drawing::Low16Unsigned(request.x0), drawing::Low16Unsigned(request.y0), nullptr);
  SetViewportOrgEx(dc, request.plot.left, request.plot.top, nullptr);
  SetBkMode(dc, TRANSPARENT);
}

void TextOutUnscaled(const hostapi::LabelDrawRequest& request, std::int32_t x, std::int32_t y,
                     const std::string& text) {
  const HDC attribute = AttributeDC(request);
  const HDC out = request.outputDC;
  SIZE windowExt{}, viewportExt{};
  POINT viewportOrg{}, windowOrg{};
  if (!GetWindowExtEx(attribute, &windowExt) || !GetViewportExtEx(attribute, &viewportExt) ||
      !GetViewportOrgEx(attribute, &viewportOrg) || !GetWindowOrgEx(attribute, &windowOrg)) {
    return;  // no mapping to place the text by
  }
  const std::int32_t wx = drawing::Low16Signed(windowExt.cx);
  const std::int32_t wy = drawing::Low16Signed(windowExt.cy);
  // An extent whose low 16 bits are 0 cannot be divided by; such a text has
  // no place and is left out rather than computed from nothing.
  if (wx == 0 || wy == 0) return;

  SetWindowExtEx(out, 1, 1, nullptr);
  SetViewportExtEx(out, 1, 1, nullptr);
  SetWindowOrgEx(out, 0, 0, nullptr);
  SetViewportOrgEx(out, 0, 0, nullptr);

  const std::int32_t dx = MapAxis(x, drawing::Low16Signed(windowOrg.x), drawing::Low16Signed(viewportExt.cx), wx,
                                  drawing::Low16Signed(viewportOrg.x));
  const std::int32_t dy = MapAxis(y, drawing::Low16Signed(windowOrg.y), drawing::Low16Signed(viewportExt.cy), wy,
                                  drawing::Low16Signed(viewportOrg.y));
  TextOutA(out, dx, dy, text.c_str(), static_cast<int>(text.size()));

  // Put back exactly what was read, not its 16-bit reading, so the DC keeps
  // the mapping it had.
  SetWindowExtEx(out, windowExt.cx, windowExt.cy, nullptr);
  SetViewportExtEx(out, viewportExt.cx, viewportExt.cy, nullptr);
  SetWindowOrgEx(out, windowOrg.x, windowOrg.y, nullptr);
  SetViewportOrgEx(out, viewportOrg.x, viewportOrg.y, nullptr);
}

}  // namespace quillet

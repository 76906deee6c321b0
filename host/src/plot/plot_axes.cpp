// Title, frame, grid, ticks and axis captions.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi.hpp"
#include "plot/nice_ticks.hpp"
#include "plot/plot_drawing.hpp"
#include "text/fitted_text.hpp"

namespace host::plot {

namespace {

constexpr COLORREF kAxisColor = RGB(40, 40, 40);
constexpr COLORREF kGridColor = RGB(225, 228, 232);
// This and the sizes below are unscaled; they go through ScaledSize before use, so they grow with
// the page.
constexpr int kTickLength = 5;
constexpr int kTickFontSize = 11;
constexpr int kTitleMargin = 12;

// Sets the alignment at every call, because the DC keeps the last one and captions differ in
// theirs. The length counts bytes, not characters.
void Text(HDC dc, int x, int y, UINT align, const std::string& text) {
  SetTextAlign(dc, align);
  TextOutA(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

void Line(HDC dc, int x0, int y0, int x1, int y1) {
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
}

int Round(double v) { return static_cast<int>(std::lround(v)); }

// "×10⁵" and the like, for the abundance caption.
std::string PowerOfTen(int exponent) {
  // Indexed by digit. A table is needed because the superscripts 1, 2 and 3 are not in sequence
  // with the others in Unicode.
  static const char* const kSuperscripts[] = {"\u2070", "\u00B9", "\u00B2", "\u00B3", "\u2074",
                                              "\u2075", "\u2076", "\u2077", "\u2078", "\u2079"};
  std::string digits;
  for (char c : std::to_string(exponent)) digits += c == '-' ? "\u207B" : kSuperscripts[c - '0'];
  // The escape takes exactly four hex digits, so the 10 after it is ordinary text.
  return "\u00D710" + digits;
}

// Measures in the font selected at the time, so the font must be set before the call.
int TextWidth(HDC dc, const std::string& text) {
  SIZE size{};
  GetTextExtentPointA(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

}  // namespace

void DrawTitle(HDC dc, const PlotPage& page, const std::string& title) {
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  // Selected before the fitting below, which measures with it.
  platform::SetFont(dc, "DejaVu Sans", ScaledSize(page, 15));
  // A description wider than the page keeps its beginning, not its middle.
  const std::string fitted = FitWithEllipsis(title, page.width - 2 * ScaledSize(page, kTitleMargin),
                                             [dc](const std::string& t) { return TextWidth(dc, t); });
  Text(dc, page.width / 2, ScaledSize(page, 30), TA_CENTER | TA_BASELINE, fitted);
}

// Ticks are computed once per axis and serve grid, tick marks and captions alike, so these line
// up. Colour and font are DC state, so the order of the steps matters.
void DrawAxes(HDC dc, const PlotGeometry& g, const AxisNames& names) {
  const RECT& a = g.area;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kAxisColor);
  const auto size = [&](int v) { return ScaledSize(g.page, v); };
  const int tick = size(kTickLength);
  platform::SetFont(dc, "DejaVu Sans", size(kTickFontSize));
  platform::SetPenWidth(dc, 1);

  const Ticks times = NiceTicks(g.frame.startMinutes, g.frame.endMinutes, 8);
  const Ticks abundances = NiceTicks(g.frame.lowAbundance, g.frame.highAbundance, 6);

  // Grid first, so the data and the frame lie over it.
  SetDCPenColor(dc, kGridColor);
  for (double t : times.values) Line(dc, Round(g.DeviceX(t)), a.top, Round(g.DeviceX(t)), a.bottom);
  for (double v : abundances.values) Line(dc, a.left, Round(g.DeviceY(v)), a.right, Round(g.DeviceY(v)));

  SetDCPenColor(dc, kAxisColor);
  // Polyline does not close a figure, so the first corner is repeated as the fifth point.
  const POINT box[] = {{a.left, a.top}, {a.right, a.top}, {a.right, a.bottom}, {a.left, a.bottom}, {a.left, a.top}};
  Polyline(dc, box, 5);

  for (double t : times.values) {
    const int x = Round(g.DeviceX(t));
    Line(dc, x, a.bottom, x, a.bottom + tick);
    Text(dc, x, a.bottom + tick + size(3), TA_CENTER | TA_TOP, TickCaption(t, times.step));
  }

  // Large abundances are written as multiples of a power of ten, named in
  // the caption, so the tick captions stay short.
  const double largest = abundances.values.empty() ? 0 : std::abs(abundances.values.back());
  // A top tick of 250000 has logarithm 5.4, so the exponent is 5, the divisor 100000 and its
  // caption 2.5. At 8000 the exponent stays 0 and the divisor 1, which leaves captions unscaled.
  const int exponent = largest >= 1e4 ? static_cast<int>(std::floor(std::log10(largest))) : 0;
  const double divisor = std::pow(10.0, exponent);
  for (double v : abundances.values) {
    const int y = Round(g.DeviceY(v));
    Line(dc, a.left - tick, y, a.left, y);
    // Device y grows downwards, so the baseline sits a little below the tick and the digits stand
    // beside it.
    Text(dc, a.left - tick - size(3), y + size(4), TA_RIGHT | TA_BASELINE, TickCaption(v, abundances.step, divisor));
  }

  // Changed only after the last tick caption, which needs the smaller font.
  platform::SetFont(dc, "DejaVu Sans", size(12));
  Text(dc, (a.left + a.right) / 2, a.bottom + tick + size(22), TA_CENTER | TA_TOP, names.across);
  // With exponent 0 the captions are true values, so no power is named.
  Text(dc, a.left, a.top - size(6), TA_LEFT | TA_BOTTOM,
       exponent == 0 ? names.up : names.up + " (" + PowerOfTen(exponent) + ")");
}

}  // namespace host::plot

#include "curve_fits/three_point_parabola.hpp"

#include <algorithm>

namespace host::curve_fits {

std::optional<Vertex> ParabolaApex(double x0, double y0, double x1, double y1, double x2, double y2) {
  // Centred on the middle point, so large positions (m/z 1000 sampled
  // finely) lose no precision: y = a u^2 + b u + y1 with u = x - x1.
  const double u0 = x0 - x1;
  const double u2 = x2 - x1;
  if (!(u0 < 0) || !(u2 > 0)) return std::nullopt;
  const double slope0 = (y0 - y1) / u0;
  const double slope2 = (y2 - y1) / u2;
  const double a = (slope0 - slope2) / (u0 - u2);
  if (!(a < 0)) return std::nullopt;
  const double b = slope0 - a * u0;
  const double u = std::clamp(-b / (2 * a), u0, u2);
  return Vertex{x1 + u, y1 + (a * u + b) * u};
}

}  // namespace host::curve_fits

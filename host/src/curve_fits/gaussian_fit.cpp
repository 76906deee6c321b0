#include "curve_fits/gaussian_fit.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace host::curve_fits {
namespace {

// ln y = a + b u + c u^2, with u the position relative to `origin` in units
// of `scale`, so that m/z 1000 sampled every 0.002 keeps its precision.
struct LogParabola {
  double a = 0, b = 0, c = 0;
  double At(double u) const { return a + (b + c * u) * u; }
};

// The weighted least-squares parabola through (u, ln y), or nothing when
// its normal equations are singular. `weight` gives each point's weight.
template <typename Weight>
std::optional<LogParabola> Fit(std::span<const double> x, std::span<const double> y, std::size_t first,
                               std::size_t last, double origin, double scale, Weight weight) {
  // Sums of w u^k (k = 0..4) and of w u^k ln y (k = 0..2).
  std::array<double, 5> s{};
  std::array<double, 3> t{};
  for (std::size_t i = first; i <= last; ++i) {
    if (!(y[i] > 0)) continue;
    const double u = (x[i] - origin) / scale;
    const double w = weight(u, y[i]);
    const double l = std::log(y[i]);
    double power = w;
    for (std::size_t k = 0; k < 5; ++k) {
      s[k] += power;
      if (k < 3) t[k] += power * l;
      power *= u;
    }
  }
  // Cramer's rule on the symmetric 3 x 3 system.
  const auto det3 = [](double m00, double m01, double m02, double m10, double m11, double m12, double m20, double m21,
                       double m22) {
    return m00 * (m11 * m22 - m12 * m21) - m01 * (m10 * m22 - m12 * m20) + m02 * (m10 * m21 - m11 * m20);
  };
  const double d = det3(s[0], s[1], s[2], s[1], s[2], s[3], s[2], s[3], s[4]);
  if (!(std::fabs(d) > 1e-300) || !std::isfinite(d)) return std::nullopt;
  LogParabola p;
  p.a = det3(t[0], s[1], s[2], t[1], s[2], s[3], t[2], s[3], s[4]) / d;
  p.b = det3(s[0], t[0], s[2], s[1], t[1], s[3], s[2], t[2], s[4]) / d;
  p.c = det3(s[0], s[1], t[0], s[1], s[2], t[1], s[2], s[3], t[2]) / d;
  return p;
}

}  // namespace

std::optional<GaussianPeak> FitGaussian(std::span<const double> x, std::span<const double> y, std::size_t first,
                                        std::size_t last) {
  if (last >= x.size() || last >= y.size() || first >= last) return std::nullopt;
  std::size_t taking = 0;
  double top = 0;
  std::size_t apex = first;
  for (std::size_t i = first; i <= last; ++i) {
    if (!(y[i] > 0)) continue;
    ++taking;
    if (y[i] > top) {
      top = y[i];
      apex = i;
    }
  }
  if (taking < 3) return std::nullopt;
  const double origin = x[apex];
  const double scale = (x[last] - x[first]) / 2;
  if (!(scale > 0)) return std::nullopt;
  // Weights relative to the top, so that no square of a large intensity
  // overflows.
  auto fit = Fit(x, y, first, last, origin, scale, [top](double, double v) { return (v / top) * (v / top); });
  if (!fit) return std::nullopt;
  const double lnTop = std::log(top);
  const LogParabola first_fit = *fit;
  fit =
      Fit(x, y, first, last, origin, scale, [&](double u, double) { return std::exp(2 * (first_fit.At(u) - lnTop)); });
  if (!fit || !(fit->c < 0)) return std::nullopt;
  const double uLow = (x[first] - origin) / scale;
  const double uHigh = (x[last] - origin) / scale;
  const double u = std::clamp(-fit->b / (2 * fit->c), uLow, uHigh);
  return GaussianPeak{origin + u * scale, std::exp(fit->At(u)), scale * std::sqrt(-1 / (2 * fit->c))};
}

}  // namespace host::curve_fits

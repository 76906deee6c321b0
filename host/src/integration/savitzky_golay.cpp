#include "integration/savitzky_golay.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace host::integration {
namespace {

// The quadratic's value at the centre of offsets -m..m is
//   (3 (3m^2 + 3m - 1) S0 - 15 S2) / ((2m + 1)(2m - 1)(2m + 3))
// and its second derivative
//   2 (S2 - m (m + 1) / 3 S0) / (m (m + 1)(2m + 1)(2m - 1)(2m + 3) / 45),
// with S0 the sum of the window's values and S2 the sum of each times its
// offset squared.
struct Quadratic {
  double value0, value2, curvature0, curvature2;  // the factors of S0 and S2

  explicit Quadratic(std::size_t m) {
    const double h = static_cast<double>(m);
    const double norm = (2 * h + 1) * (2 * h - 1) * (2 * h + 3);
    value0 = 3 * (3 * h * h + 3 * h - 1) / norm;
    value2 = -15 / norm;
    const double squares = h * (h + 1) * norm / 45;  // the sum of (j^2 - m(m+1)/3)^2
    curvature2 = 2 / squares;
    curvature0 = -2 * h * (h + 1) / 3 / squares;
  }
};

// The window's sums S0, S1 (each value times its offset) and S2, summed
// afresh for the window centred on `centre`.
struct WindowSums {
  double s0 = 0, s1 = 0, s2 = 0;

  void Sum(std::span<const double> y, std::size_t centre, std::size_t m) {
    s0 = s1 = s2 = 0;
    for (std::size_t k = 0; k <= 2 * m; ++k) {
      const double j = static_cast<double>(k) - static_cast<double>(m);
      const double v = y[centre - m + k];
      s0 += v;
      s1 += j * v;
      s2 += j * j * v;
    }
  }
  // From the window centred on i to the one centred on i + 1: `leaving`
  // is y[i - m], `entering` y[i + m + 1]. Every offset falls by one.
  void Step(double leaving, double entering, double m) {
    const double n0 = s0 - leaving + entering;
    const double n1 = s1 + m * leaving + (m + 1) * entering - n0;
    s2 = s2 - m * m * leaving + (m + 1) * (m + 1) * entering - 2 * (s1 + m * leaving + (m + 1) * entering) + n0;
    s1 = n1;
    s0 = n0;
  }
};

// Sums carried over many points gather rounding; they are summed afresh
// this often.
constexpr std::size_t kResumEvery = 256;
constexpr std::size_t kSideBySide = 4;

// Each point's filter value, `Of(q, sums)` for the quadratic `q` of the
// window that fits there; `edge(i)` gives the first and last points, where
// none does.
template <typename Of, typename Edge>
std::vector<double> Filter(std::span<const double> y, int width, Of of, Edge edge) {
  const std::size_t n = y.size();
  std::vector<double> out(n);
  if (n == 0) return out;
  const std::size_t half = std::min(static_cast<std::size_t>(std::max(width, 3) / 2), (n - 1) / 2);
  out[0] = edge(0);
  out[n - 1] = edge(n - 1);
  // Near each end the window grows by two points a step, its sums carried
  // along too: from the window of m either side of point m to that of m + 1
  // either side of point m + 1, every offset falls by one and two points
  // come in at offsets m and m + 1.
  for (int side = 0; side < 2; ++side) {
    const auto at = [&](std::size_t k) { return side == 0 ? y[k] : y[n - 1 - k]; };
    WindowSums sums;
    sums.s0 = at(0) + at(1) + at(2);
    sums.s1 = at(2) - at(0);
    sums.s2 = at(0) + at(2);
    for (std::size_t m = 1; m < half; ++m) {
      const std::size_t i = side == 0 ? m : n - 1 - m;
      // The sums were made looking from the left end; from the right one
      // the offsets run the other way, which turns S1's sign only.
      WindowSums looked = sums;
      if (side == 1) looked.s1 = -looked.s1;
      out[i] = of(Quadratic(m), looked);
      const double a = at(2 * m + 1), b = at(2 * m + 2), d = static_cast<double>(m);
      const double s0 = sums.s0, s1 = sums.s1;
      sums.s0 = s0 + a + b;
      sums.s1 = (s1 - s0) + d * a + (d + 1) * b;
      sums.s2 = (sums.s2 - 2 * s1 + s0) + d * d * a + (d + 1) * (d + 1) * b;
    }
  }
  if (half < 1) return out;
  // The middle, where the full window fits: its sums carried along, in
  // stretches of kResumEvery points each summed afresh at its start. A few
  // stretches are carried side by side, since each step waits on the one
  // before it in its own stretch only.
  const Quadratic q(half);
  const double m = static_cast<double>(half);
  const std::size_t first = half, count = n - 2 * half;
  const std::size_t stretches = (count + kResumEvery - 1) / kResumEvery;
  for (std::size_t group = 0; group < stretches; group += kSideBySide) {
    WindowSums sums[kSideBySide];
    std::size_t begin[kSideBySide], end[kSideBySide];
    for (std::size_t lane = 0; lane < kSideBySide; ++lane) {
      const std::size_t stretch = std::min(group + lane, stretches - 1);
      begin[lane] = first + stretch * kResumEvery;
      end[lane] = group + lane < stretches ? std::min(first + count, begin[lane] + kResumEvery) : begin[lane];
      if (end[lane] > begin[lane]) {
        sums[lane].Sum(y, begin[lane], half);
        out[begin[lane]] = of(q, sums[lane]);
      }
    }
    for (std::size_t step = 1; step < kResumEvery; ++step) {
      for (std::size_t lane = 0; lane < kSideBySide; ++lane) {
        const std::size_t i = begin[lane] + step;
        if (i >= end[lane]) continue;
        sums[lane].Step(y[i - 1 - half], y[i + half], m);
        out[i] = of(q, sums[lane]);
      }
    }
  }
  return out;
}

}  // namespace

std::vector<double> SmoothSavitzkyGolay(std::span<const double> signal, int width) {
  if (width <= 3) return {signal.begin(), signal.end()};
  return Filter(
      signal, width, [](const Quadratic& q, const WindowSums& s) { return q.value0 * s.s0 + q.value2 * s.s2; },
      [&](std::size_t i) { return signal[i]; });
}

std::vector<double> SecondDerivativeSavitzkyGolay(std::span<const double> signal, int width) {
  return Filter(
      signal, width, [](const Quadratic& q, const WindowSums& s) { return q.curvature0 * s.s0 + q.curvature2 * s.s2; },
      [](std::size_t) { return 0.0; });
}

double SmoothedNoiseShare(int width) {
  if (width <= 3) return 1;
  // The squared weights of a least-squares value sum to its centre weight.
  return std::sqrt(Quadratic(static_cast<std::size_t>(width / 2)).value0);
}

double SecondDerivativeNoiseShare(int width) {
  const double h = static_cast<double>(std::max(width, 3) / 2);
  const double squares = h * (h + 1) * (2 * h + 1) * (2 * h - 1) * (2 * h + 3) / 45;
  return 2 / std::sqrt(squares);
}

int OddWidth(double points, std::size_t size) {
  const double most = static_cast<double>(size >= 3 ? (size % 2 == 1 ? size : size - 1) : 3);
  const double w = std::clamp(std::isfinite(points) ? points : 3.0, 3.0, std::max(3.0, most));
  int odd = static_cast<int>(std::lround(w));
  if (odd % 2 == 0) odd += (w >= odd ? 1 : -1);
  return std::max(3, odd);
}

}  // namespace host::integration

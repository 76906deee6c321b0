// The baselines of groups of peaks: the background's level at their outer
// boundaries, the line between, and the splits where that line would cross
// the signal (baseline to valley).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "integration/integration_steps.hpp"
#include "integration/least_squares.hpp"

namespace host::integration {
namespace {

// The stretch outside a boundary that places the background there, in
// widths at half height of the peak there (at least the smoothing width).
constexpr double kBackgroundWidths = 6;
// The background bends (a quadratic, not a line) where its curvature
// stands this many of its standard errors from 0.
constexpr double kClearCurvature = 3;
// A baseline crosses the signal where the smoothed signal lies below it by
// more than this many deviations of the raw noise: by more than the noise.
constexpr double kClearCrossing = 2;

// The background under a group: a + b u + c u^2, u in seconds from `centre`.
struct Background {
  double centre = 0, a = 0, b = 0, c = 0;
  double At(double minutes) const {
    const double u = (minutes - centre) * 60;
    return a + (b + c * u) * u;
  }
};

// The least-squares background through the raw points of the stretches
// [l0, l1] and [r0, r1]: a straight line, or a quadratic where the
// stretches on both sides show a clear bend. Intensities are taken from
// their mean, so large ones lose no precision.
Background FitBackground(const Signal& g, std::size_t l0, std::size_t l1, std::size_t r0, std::size_t r1) {
  Background bg;
  bg.centre = (g.t[l1] + g.t[r0]) / 2;
  const std::size_t left = l1 - l0 + 1, right = r1 - r0 + 1;
  double mean = 0;
  for (std::size_t i = l0; i <= l1; ++i) mean += g.y[i];
  for (std::size_t i = r0; i <= r1; ++i) mean += g.y[i];
  mean /= static_cast<double>(left + right);
  QuadraticFit fit;
  for (std::size_t i = l0; i <= l1; ++i) fit.Add((g.t[i] - bg.centre) * 60, g.y[i] - mean);
  for (std::size_t i = r0; i <= r1; ++i) fit.Add((g.t[i] - bg.centre) * 60, g.y[i] - mean);
  bg.a = mean;
  if (const auto line = fit.Line()) {
    bg.a = mean + (*line)[0];
    bg.b = (*line)[1];
  }
  if (left < 3 || right < 3 || fit.count() < 8) return bg;
  const auto q = fit.Quadratic();
  const auto error = fit.CurvatureError();
  if (!q || !error || !(std::fabs((*q)[2]) > kClearCurvature * *error)) return bg;
  bg.a = mean + (*q)[0];
  bg.b = (*q)[1];
  bg.c = (*q)[2];
  return bg;
}

std::size_t Stretch(const FoundPeak& p, std::size_t smoothing) {
  return std::max<std::size_t>(smoothing,
                               static_cast<std::size_t>(std::lround(kBackgroundWidths * p.widthPoints)));
}

// The first point outwards from the apex where the smoothed signal has come
// down to the background, within the smoothed noise, before `limit`.
std::size_t WhereItMeetsTheBackground(const Signal& g, const Background& bg, std::size_t apex, std::size_t limit) {
  for (std::size_t j = apex; j != limit; j = j < limit ? j + 1 : j - 1) {
    if (g.s[j] - bg.At(g.t[j]) <= g.SmoothedNoise(j)) return j;
  }
  return limit;
}

// Splits `piece` where its line crosses the signal, into `out`.
void SplitWhereItCrosses(const Signal& g, std::vector<FoundPeak>& peaks, Piece piece, std::vector<Piece>& out) {
  std::vector<Piece> pending = {piece};
  while (!pending.empty()) {
    Piece p = pending.back();
    pending.pop_back();
    const double t0 = g.t[p.first], t1 = g.t[p.last];
    const auto line = [&](std::size_t i) {
      return t1 > t0 ? p.startLevel + (p.endLevel - p.startLevel) * (g.t[i] - t0) / (t1 - t0)
                     : (p.startLevel + p.endLevel) / 2;
    };
    std::size_t deepest = p.first;
    double depth = 0;
    for (std::size_t i = p.first + 1; i < p.last; ++i) {
      const double below = line(i) - g.s[i];
      if (below > kClearCrossing * g.noise->At(g.s[i]) && below > depth) {
        depth = below;
        deepest = i;
      }
    }
    if (deepest == p.first) {
      out.push_back(p);
      continue;
    }
    if (getenv("QDBG")) fprintf(stderr, "split piece %zu..%zu [%zu %zu] levels %g %g at %zu depth %g s %g\n", p.from, p.to, p.first, p.last, p.startLevel, p.endLevel, deepest, depth, g.s[deepest]);
    // The peaks whose apex lies before the lowest point end there; the
    // rest begin there. A side without a peak is left out.
    std::size_t split = p.from;
    while (split <= p.to && peaks[split].apex <= deepest) ++split;
    const double level = g.s[deepest];
    if (split > p.from) {
      Piece left = p;
      left.to = split - 1;
      left.last = deepest;
      left.endLevel = level;
      left.endCode = 'V';
      peaks[left.to].last = deepest;
      pending.push_back(left);
    }
    if (split <= p.to) {
      Piece right = p;
      right.from = split;
      right.first = deepest;
      right.startLevel = level;
      right.startCode = 'V';
      peaks[right.from].first = deepest;
      pending.push_back(right);
    }
  }
}

}  // namespace

std::vector<Piece> PlaceBaselines(const Signal& g, std::vector<FoundPeak>& peaks, const std::vector<bool>& ownBaseline) {
  std::vector<Piece> pieces;
  const std::size_t end = g.y.size() - 1;
  for (std::size_t from = 0; from < peaks.size();) {
    std::size_t to = from;
    while (to + 1 < peaks.size() && peaks[to].lastAtValley && peaks[to + 1].firstAtValley && !ownBaseline[to] &&
           !ownBaseline[to + 1]) {
      ++to;
    }
    FoundPeak& a = peaks[from];
    FoundPeak& b = peaks[to];
    Piece piece{from, to, a.first, b.last, 0, 0, 'B', 'B'};
    // An end at a valley (a neighbour kept off this baseline) lies on the
    // signal there; an end on the baseline at the background's level.
    const bool valleyBefore = from > 0 && a.firstAtValley && peaks[from - 1].lastAtValley;
    const bool valleyAfter = to + 1 < peaks.size() && b.lastAtValley && peaks[to + 1].firstAtValley;
    const std::size_t before = from == 0 ? 0 : peaks[from - 1].last;
    const std::size_t after = to + 1 < peaks.size() ? peaks[to + 1].first : end;
    const std::size_t left = Stretch(a, g.smoothing), right = Stretch(b, g.smoothing);
    const std::size_t l0 = std::max(before, a.first + 1 > left ? a.first + 1 - left : 0);
    const std::size_t r1 = std::min(after, b.last + right - 1);
    const Background bg = FitBackground(g, l0, a.first, b.last, r1);
    if (getenv("QDBG")) fprintf(stderr, "group %zu..%zu stretch %zu-%zu %zu-%zu bg a=%g b=%g c=%g at first %g last %g\n", from, to, l0, a.first, b.last, r1, bg.a, bg.b, bg.c, bg.At(g.t[a.first]), bg.At(g.t[b.last]));
    if (valleyBefore) {
      piece.startCode = 'V';
      piece.startLevel = g.s[a.first];
    } else {
      a.first = piece.first = WhereItMeetsTheBackground(g, bg, a.apex, a.first);
      piece.startLevel = bg.At(g.t[piece.first]);
    }
    if (valleyAfter) {
      piece.endCode = 'V';
      piece.endLevel = g.s[b.last];
    } else {
      b.last = piece.last = WhereItMeetsTheBackground(g, bg, b.apex, b.last);
      piece.endLevel = bg.At(g.t[piece.last]);
    }
    SplitWhereItCrosses(g, peaks, piece, pieces);
    from = to + 1;
  }
  std::sort(pieces.begin(), pieces.end(), [](const Piece& x, const Piece& y) { return x.from < y.from; });
  return pieces;
}

}  // namespace host::integration

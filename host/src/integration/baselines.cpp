// The baselines of groups of peaks: the background's level at their outer
// boundaries, the line between, and the splits where that line would cross
// the signal (baseline to valley).
#include <algorithm>
#include <cmath>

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
// A point this many noise deviations off the background's fit is no part
// of it; the fit is made again without such points this many times at most.
constexpr double kOffTheBackground = 3;
constexpr int kMostFits = 4;
constexpr std::size_t kMostFittedPoints = 512;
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
// (one on each side of a group, or one): a straight line, or a quadratic
// where the stretches on both sides show a clear bend. A stretch may hold a peak too
// small to be found; points that stand clearly off the fit are left out
// and the fit made again, until none is. Intensities are taken from their
// mean, so large ones lose no precision. `straight`: a line only.
Background FitBackground(const Signal& g, const std::vector<std::pair<std::size_t, std::size_t>>& stretches,
                         bool straight) {
  Background bg;
  bg.centre = (g.t[stretches.front().second] + g.t[stretches.back().first]) / 2;
  // A long stretch is fitted through an even sample of its points.
  std::vector<std::size_t> points;
  for (const auto& [from, to] : stretches) {
    const std::size_t every = std::max<std::size_t>(1, (to - from + 1) / kMostFittedPoints);
    for (std::size_t i = from; i <= to; i += every) points.push_back(i);
  }
  const std::size_t l1 = stretches.front().second;
  double mean = 0;
  for (const std::size_t i : points) mean += g.y[i];
  mean /= static_cast<double>(points.size());
  for (int round = 0; round < kMostFits; ++round) {
    QuadraticFit fit;
    std::size_t left = 0, right = 0;
    for (const std::size_t i : points) {
      fit.Add((g.t[i] - bg.centre) * 60, g.y[i] - mean);
      (i <= l1 ? left : right) += 1;
    }
    Background next = bg;
    next.a = mean;
    next.b = next.c = 0;
    if (const auto line = fit.Line()) {
      next.a = mean + (*line)[0];
      next.b = (*line)[1];
    }
    if (!straight && stretches.size() == 2 && left >= 3 && right >= 3 && fit.count() >= 8) {
      const auto q = fit.Quadratic();
      const auto error = fit.CurvatureError();
      if (q && error && std::fabs((*q)[2]) > kClearCurvature * *error) {
        next.a = mean + (*q)[0];
        next.b = (*q)[1];
        next.c = (*q)[2];
      }
    }
    bg = next;
    std::vector<std::size_t> kept;
    for (const std::size_t i : points) {
      if (std::fabs(g.y[i] - bg.At(g.t[i])) <= kOffTheBackground * g.noise->At(g.s[i])) kept.push_back(i);
    }
    if (kept.size() == points.size() || kept.size() < 2) break;
    points = std::move(kept);
  }
  return bg;
}

std::size_t Stretch(const FoundPeak& p, std::size_t smoothing) {
  return std::max<std::size_t>(smoothing, static_cast<std::size_t>(std::lround(kBackgroundWidths * p.widthPoints)));
}

// The first point outwards from the apex where the smoothed signal has come
// down to the background, within the smoothed noise, before `limit`.
std::size_t WhereItMeetsTheBackground(const Signal& g, const Background& bg, std::size_t apex, std::size_t limit) {
  for (std::size_t j = apex; j != limit; j = j < limit ? j + 1 : j - 1) {
    if (g.s[j] - bg.At(g.t[j]) <= g.SmoothedNoise(j)) return j;
  }
  return limit;
}

// Whether the signal rises clearly again beyond point i (`direction` +1:
// after it), within the smoothing width: i is then a valley, not the foot
// of a peak on the baseline.
bool RisesBeyond(const Signal& g, std::size_t i, int direction) {
  const std::size_t reach = g.smoothing, last = g.y.size() - 1;
  const std::size_t beyond = direction > 0 ? std::min(last, i + reach) : (i > reach ? i - reach : 0);
  return g.Level(beyond) - g.Level(i) > kClearCrossing * g.noise->At(g.s[i]);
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
      const double below = line(i) - g.Level(i);
      if (below > kClearCrossing * g.noise->At(g.s[i]) && below > depth) {
        depth = below;
        deepest = i;
      }
    }
    if (deepest == p.first) {
      out.push_back(p);
      continue;
    }
    // The peaks whose apex lies before the lowest point end there; the
    // rest begin there. A side without a peak is left out. Where peaks lie
    // on both sides, or the signal rises again beyond the point (a
    // plateau, a peak too small to find), the new end is at a valley;
    // where the point is the foot of the peaks' own flank, the baseline.
    std::size_t split = p.from;
    while (split <= p.to && peaks[split].apex <= deepest) ++split;
    const double level = g.light[deepest];
    const auto risesBeyond = [&](int direction) { return RisesBeyond(g, deepest, direction); };
    const bool both = split > p.from && split <= p.to;
    if (split > p.from) {
      Piece left = p;
      left.to = split - 1;
      left.last = deepest;
      left.endLevel = level;
      left.endCode = both || risesBeyond(+1) ? 'V' : 'B';
      peaks[left.to].last = deepest;
      pending.push_back(left);
    }
    if (split <= p.to) {
      Piece right = p;
      right.from = split;
      right.first = deepest;
      right.startLevel = level;
      right.startCode = both || risesBeyond(-1) ? 'V' : 'B';
      peaks[right.from].first = deepest;
      pending.push_back(right);
    }
  }
}

}  // namespace

std::vector<Piece> PlaceBaselines(const Signal& g, std::vector<FoundPeak>& peaks,
                                  const std::vector<bool>& ownBaseline) {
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
    // signal there; an end on the baseline at the background's level,
    // fitted to the stretch outside it.
    const bool valleyBefore = from > 0 && a.firstAtValley && peaks[from - 1].lastAtValley;
    const bool valleyAfter = to + 1 < peaks.size() && b.lastAtValley && peaks[to + 1].firstAtValley;
    const std::size_t before = from == 0 ? 0 : peaks[from - 1].last;
    const std::size_t after = to + 1 < peaks.size() ? peaks[to + 1].first : end;
    const std::size_t left = Stretch(a, g.smoothing), right = Stretch(b, g.smoothing);
    std::vector<std::pair<std::size_t, std::size_t>> stretches;
    if (!valleyBefore) stretches.emplace_back(std::max(before, a.first + 1 > left ? a.first + 1 - left : 0), a.first);
    if (!valleyAfter) stretches.emplace_back(b.last, std::min(after, b.last + right - 1));
    // The background lies at the signal's level where the peaks meet it:
    // a fit that stands above the signal at the boundaries (a peak too
    // small to find in a stretch lifts it) is taken as a line, and an end
    // it still stands above lies on the signal there, as at a valley.
    const auto above = [&](const Background& fit, std::size_t i) {
      return fit.At(g.t[i]) - g.Level(i) > kClearCrossing * g.noise->At(g.s[i]);
    };
    Background bg;
    if (!stretches.empty()) {
      bg = FitBackground(g, stretches, false);
      if (bg.c != 0 && (above(bg, a.first) || above(bg, b.last))) bg = FitBackground(g, stretches, true);
    }
    // On the signal, the level is read on the light smoothing: a mean of
    // the raw points would be lifted by a valley's rising sides.
    if (valleyBefore || above(bg, a.first)) {
      piece.startCode = valleyBefore || RisesBeyond(g, a.first, -1) ? 'V' : 'B';
      piece.startLevel = g.light[a.first];
    } else {
      a.first = piece.first = WhereItMeetsTheBackground(g, bg, a.apex, a.first);
      piece.startLevel = bg.At(g.t[piece.first]);
    }
    if (valleyAfter || above(bg, b.last)) {
      piece.endCode = valleyAfter || RisesBeyond(g, b.last, +1) ? 'V' : 'B';
      piece.endLevel = g.light[b.last];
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

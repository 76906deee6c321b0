// Parting neighbouring peaks on one baseline: a perpendicular drop at
// their valley, or, for a rider much lower than its neighbour, a skim: the
// rider is measured above a line or curve from the valley that follows
// its parent's signal beneath it, and the parent keeps what lies below.
//
// A tangent skim is the straight line from the valley that touches the
// signal beyond the rider. On a decaying tail it cuts the rider's far side
// short; an exponential skim, the parent's tail extrapolated beneath the
// rider (fitted to the tail before the valley), follows it. A rider on a
// parent's front is skimmed by a tangent where tangents are asked for,
// and otherwise parted by a drop.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

#include "integration/integration_steps.hpp"
#include "integration/least_squares.hpp"
#include "integration/peak_measure.hpp"

namespace host::integration {
namespace {

PeakBaseline LineOf(const Signal& g, const Piece& p) {
  return {g.t[p.first], p.startLevel, g.t[p.last], p.endLevel, 0, 0};
}

// The levels of skims are read on the light smoothing: the finding one,
// about as wide as the parent, would spread a narrower rider into its
// valley and lift the skim.
double HeightAbove(const Signal& g, const PeakBaseline& line, std::size_t i) { return g.light[i] - line.At(g.t[i]); }

std::size_t Step(std::size_t i, int direction) { return direction > 0 ? i + 1 : i - 1; }

// The straight line from the valley `v` to the point beyond the rider's
// apex, up to `limit`, that it touches: the least slope outwards.
SkimmedPart TangentSkim(const Signal& g, std::size_t v, std::size_t apex, std::size_t limit, int direction) {
  std::size_t touch = limit;
  double least = 0;
  bool any = false;
  for (std::size_t j = Step(apex, direction); direction > 0 ? j <= limit : j >= limit; j = Step(j, direction)) {
    const double slope = (g.light[j] - g.light[v]) / std::fabs(g.t[j] - g.t[v]);
    if (!any || slope < least) {
      least = slope;
      touch = j;
      any = true;
    }
    if (j == limit) break;
  }
  const std::size_t a = std::min(v, touch), b = std::max(v, touch);
  return {a, b, {g.t[a], g.light[a], g.t[b], g.light[b], 0, 0}};
}

// The parent's tail before the valley `v`, on the stretch [from, to],
// fitted by an exponential above the piece's line: the logarithms of the
// heights by a straight line, each weighted by its squared height (so each
// point counts as its noise allows). Its time constant in minutes and its
// level at the valley; nothing where the tail does not fall.
struct Decay {
  double tau = 0;
  double atValley = 0;
};
std::optional<Decay> FitTail(const Signal& g, const PeakBaseline& line, std::size_t v, std::size_t from,
                             std::size_t to) {
  QuadraticFit fit;
  for (std::size_t i = from; i <= to; ++i) {
    const double h = HeightAbove(g, line, i);
    if (h > 0) fit.Add(g.t[i] - g.t[v], std::log(h), h * h);
  }
  const auto l = fit.count() >= 4 ? fit.Line() : std::nullopt;
  if (!l || !((*l)[1] < 0)) return std::nullopt;
  return Decay{-1 / (*l)[1], std::exp((*l)[0])};
}

// The parent's tail extrapolated beneath a rider after the valley `v`: an
// exponential fitted to the tail from halfway between the parent's half
// height and the rider to as far before the valley as the rider's apex
// lies after it. It starts at the valley at the lower of the signal and
// the fit, and the rider ends where the signal comes down to it (within
// the noise), or at `limit`.
std::optional<SkimmedPart> ExponentialSkim(const Signal& g, const PeakBaseline& line, const FoundPeak& parent,
                                           std::size_t v, std::size_t apex, std::size_t limit) {
  const std::size_t reach = std::max<std::size_t>(1, apex - v);
  if (v < parent.apex + reach + 4) return std::nullopt;
  const std::size_t to = v - reach;
  const std::size_t half = std::max(parent.halfHigh, parent.apex + 1);
  std::size_t from = half < to ? (half + to) / 2 : parent.apex + 1;
  if (to < from + 3) from = to > parent.apex + 4 ? to - 3 : parent.apex + 1;
  if (to < from + 3) return std::nullopt;
  const auto decay = FitTail(g, line, v, from, to);
  const double observed = HeightAbove(g, line, v);
  if (!decay || !(observed > 0)) return std::nullopt;
  const PeakBaseline skim{
      g.t[v], line.At(g.t[v]), line.endMinutes, line.endLevel, std::min(observed, decay->atValley), decay->tau};
  std::size_t end = limit;
  for (std::size_t j = apex; j < limit; ++j) {
    if (g.light[j] - skim.At(g.t[j]) <= g.SmoothedNoise(j)) {
      end = j;
      break;
    }
  }
  if (end <= v) return std::nullopt;
  return SkimmedPart{v, end, skim};
}

// Which peak each one rides on: -1 for a main peak, else the index of the
// neighbour it is skimmed off. The peaks are taken from the highest; a
// peak rides on a main neighbour that is higher by the skim fraction. On
// a Gaussian front a drop keeps more of a rider than any skim (77 % of a
// 7.5 % rider 3.7 sigma before its parent, a tangent 17 %), so with the
// exponential skim a front rider is parted by a drop.
std::vector<int> Riders(const Signal& g, const std::vector<FoundPeak>& peaks, const Piece& p,
                        const std::vector<double>& skimFraction, SkimKind kind) {
  const PeakBaseline line = LineOf(g, p);
  const std::size_t count = p.to - p.from + 1;
  std::vector<double> height(count);
  for (std::size_t k = 0; k < count; ++k) height[k] = HeightAbove(g, line, peaks[p.from + k].apex);
  std::vector<std::size_t> order(count);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return height[a] > height[b]; });
  std::vector<int> parent(count, -1);
  std::vector<bool> placed(count, false);
  for (const std::size_t k : order) {
    placed[k] = true;
    // A skim starts at a valley: a shoulder on a falling flank has none,
    // and is parted by a drop at its cut.
    if (peaks[p.from + k].onFlank) continue;
    int best = -1;
    for (const std::size_t nb : {k - 1, k + 1}) {
      if (nb >= count || !placed[nb] || nb == k || parent[nb] != -1) continue;
      // A rider on a front is skimmed only by a tangent: where exponential
      // skims are asked for, it is parted by a drop (docs/integration.md).
      if (nb == k + 1 && kind == SkimKind::Exponential) continue;
      if (!(height[k] < skimFraction[p.from + k] * height[nb])) continue;
      if (best < 0 || height[nb] > height[static_cast<std::size_t>(best)]) best = static_cast<int>(nb);
    }
    parent[k] = best;
  }
  return parent;
}

}  // namespace

std::vector<PeakPlan> PlanPeaks(const Signal& g, const std::vector<FoundPeak>& peaks, const std::vector<Piece>& pieces,
                                const std::vector<double>& skimFraction, SkimKind kind) {
  std::vector<PeakPlan> plans;
  for (const Piece& p : pieces) {
    const PeakBaseline line = LineOf(g, p);
    const std::vector<int> parent = Riders(g, peaks, p, skimFraction, kind);
    const std::size_t count = p.to - p.from + 1;
    const auto mainOf = [&](std::size_t k) { return parent[k] < 0 ? k : static_cast<std::size_t>(parent[k]); };
    for (std::size_t k = 0; k < count; ++k) {
      if (parent[k] >= 0) continue;
      // The main peak's stretch: from the drop before its first rider to
      // the drop after its last.
      std::size_t lo = k, hi = k;
      while (lo > 0 && mainOf(lo - 1) == k) --lo;
      while (hi + 1 < count && mainOf(hi + 1) == k) ++hi;
      const FoundPeak& m = peaks[p.from + k];
      PeakPlan main;
      main.first = peaks[p.from + lo].first;
      main.last = peaks[p.from + hi].last;
      main.baseline = line;
      main.startCode = lo == 0 ? p.startCode : 'V';
      main.endCode = hi + 1 == count ? p.endCode : 'V';
      main.shoulder = m.shoulder;
      main.widthPoints = m.widthPoints;
      main.peak = p.from + k;
      main.apex = m.apex;
      std::vector<PeakPlan> riders;
      // Riders outwards from the main peak on each side; each ends at most
      // where the next one's valley is.
      for (int direction : {-1, +1}) {
        for (std::size_t r = direction > 0 ? k + 1 : k - 1; direction > 0 ? r <= hi : (r + 1 > lo && r < count);
             r = Step(r, direction)) {
          const FoundPeak& rp = peaks[p.from + r];
          const std::size_t v = direction > 0 ? rp.first : rp.last;
          const std::size_t limit = direction > 0 ? rp.last : rp.first;
          std::optional<SkimmedPart> part;
          if (direction > 0 && kind == SkimKind::Exponential) part = ExponentialSkim(g, line, m, v, rp.apex, limit);
          if (!part) part = TangentSkim(g, v, rp.apex, limit, direction);
          PeakPlan rider;
          rider.first = part->first;
          rider.last = part->last;
          rider.baseline = part->skim;
          rider.skimmed = true;
          rider.shoulder = rp.shoulder;
          rider.widthPoints = rp.widthPoints;
          rider.peak = p.from + r;
          rider.apex = rp.apex;
          rider.startCode = rider.endCode = 'T';
          main.riders.push_back(*part);
          riders.push_back(rider);
          if (r == 0) break;
        }
      }
      plans.push_back(std::move(main));
      for (PeakPlan& rider : riders) plans.push_back(std::move(rider));
    }
  }
  return plans;
}

}  // namespace host::integration

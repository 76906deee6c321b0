// Shoulders: peaks that make no maximum of their own, or too slight a one
// to count, found from the curvature of the smoothed signal. A peak's apex
// is where the signal bends down most; a second such dip of the second
// derivative on a peak's flank, clear of the noise, is a second peak
// (G. Vivo-Truyols et al., J. Chromatogr. A 1096 (2005) 133).
//
// The curvature is looked at twice: on a narrow parabola, which parts a
// shoulder close to its peak's apex, and where that finds none on a side,
// on one twice as wide, whose noise is a fifth as large: a small rider
// with no maximum of its own (10 % of its parent 3.3 sigma down its flank)
// bends the signal by a few of the narrow look's noise deviations only,
// and by about nine of the wide one's at an S/N of 10. The wide look finds
// only such shoulders, on a flank that falls all the way to them: beyond a
// valley, its breadth would take the knee of a step up to a plateau for
// a peak (a peak there has a maximum, found as any other).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

#include "integration/integration_steps.hpp"
#include "integration/savitzky_golay.hpp"

namespace host::integration {
namespace {

// A shoulder's curvature dips this many of its noise's deviations below 0
// and below the greatest curvature between it and the peak's apex.
constexpr double kClearDip = 5;
// ... and by more than this share of the peak's own dip over 5 (a ripple
// of the smoothing on a noise-free flank is no shoulder).
constexpr double kLeastDipShare = 0.002;
// How far from a peak's apex a shoulder of it may stand, in typical widths
// at half height: at most, and at least (nearer, a narrow peak's own
// curvature ripples).
constexpr double kFlankWidths = 5;
constexpr double kApartWidths = 0.6;
// A shoulder on a falling flank is cut where the narrow curvature has
// fallen to this share of its greatest value before it.
constexpr double kFlankCutShare = 0.75;

struct Shoulder {
  std::size_t apex;
  std::size_t cut;
  bool onFlank;  // no valley parts it from its peak
};

// One look at the curvature: the second derivative on a flank, the noise
// share of its filter and the peak's own dip in it.
struct Look {
  std::span<const double> d2;
  double share = 1;
  std::size_t own = 0;
  bool flankOnly = false;  // only shoulders no valley parts from the peak
};

// Where a shoulder on a falling flank is cut from its peak: where the
// narrow curvature, past its greatest value between the peak's own dip and
// the shoulder (the parent bending out into its tail, at 1.73 sigma of a
// Gaussian), has fallen to three quarters of it on the way to the
// shoulder's own bend (at 2.2 sigma of a Gaussian: where a drop parts a
// small shoulder 3.3 sigma away fairly, the parent's tail beyond the cut
// as large as the shoulder's front before it). A drop at the greatest
// curvature gives the shoulder a third of the parent's tail, one at the
// curvature's zero crossing takes 40 % of the shoulder off. Where the
// curvature never rises above 0 between them, at its greatest.
std::size_t FlankCut(std::span<const double> narrow, std::size_t from, std::size_t dip, std::ptrdiff_t step) {
  const auto next = [step](std::size_t i) { return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(i) + step); };
  std::size_t top = from;
  for (std::size_t j = from; j != dip; j = next(j)) {
    if (narrow[j] > narrow[top]) top = j;
  }
  if (!(narrow[top] > 0)) return top;
  std::size_t at = top;
  while (at != dip && narrow[at] > kFlankCutShare * narrow[top]) at = next(at);
  return at;
}

// The lowest curvature near the apex: the peak's own dip.
std::size_t OwnDip(std::span<const double> d2, std::size_t apex, std::size_t lo, std::size_t hi) {
  std::size_t at = apex;
  while (at > lo && d2[at - 1] < d2[at]) --at;
  while (at < hi && d2[at + 1] < d2[at]) ++at;
  return at;
}

// Walking from the peak's own dip in `look` towards `limit` (one way,
// `step` +1 or -1): the first clear dip of the curvature, and where it is
// cut (on a falling flank, on the `narrow` curvature).
std::optional<Shoulder> FindOne(std::span<const double> s, const Look& look, std::span<const double> narrow,
                                const NoiseByIntensity& noise, std::size_t peakApex, std::size_t limit,
                                std::size_t margin) {
  const std::span<const double> d2 = look.d2;
  const double share = look.share;
  const std::size_t from = look.own;
  const std::ptrdiff_t step = limit > from ? 1 : -1;
  const auto distance = [](std::size_t a, std::size_t b) { return a > b ? a - b : b - a; };
  if (distance(from, limit) <= 2 * margin) return std::nullopt;
  const std::size_t end =
      static_cast<std::size_t>(static_cast<std::ptrdiff_t>(limit) - step * static_cast<std::ptrdiff_t>(margin));
  std::size_t highest = from;  // the greatest curvature since the own dip
  for (std::size_t i = from; i != end; i = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(i) + step)) {
    if (d2[i] > d2[highest]) highest = i;
    const std::size_t prev = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(i) - step);
    const std::size_t next = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(i) + step);
    if (i == from || !(d2[i] < d2[prev]) || !(d2[i] <= d2[next])) continue;
    if (distance(i, from) < margin) continue;
    const double deviation = std::max(share * noise.At(s[i]), kLeastDipShare * std::fabs(d2[from]));
    if (!(d2[i] < -kClearDip * deviation) || !(d2[highest] - d2[i] > kClearDip * deviation)) continue;
    // Cut at the lowest point between the apex and the shoulder, where
    // that is a valley; on a falling flank, where the parent's bend into
    // its tail has begun to fade.
    const std::size_t lo = std::min(peakApex, i), hi = std::max(peakApex, i);
    const auto lowest = static_cast<std::size_t>(
        std::min_element(s.begin() + static_cast<std::ptrdiff_t>(lo), s.begin() + static_cast<std::ptrdiff_t>(hi) + 1) -
        s.begin());
    const bool valley = lowest != lo && lowest != hi && distance(lowest, i) > 1;
    if (valley && look.flankOnly) continue;
    const std::size_t cut = valley ? lowest : FlankCut(narrow, from, i, step);
    // The shoulder's apex: its own maximum, where it has one beyond the
    // valley, else the curvature's dip.
    std::size_t apex = i;
    if (valley) {
      for (std::size_t j = cut; j != end; j = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(j) + step)) {
        if (s[j] > s[apex]) apex = j;
        if (distance(j, i) > margin) break;
      }
    }
    return Shoulder{apex, cut, !valley};
  }
  return std::nullopt;
}

}  // namespace

void AddShoulders(std::span<const double> s, std::span<const double> y, int bend, const NoiseByIntensity& noise,
                  double typicalWidth, std::vector<FoundPeak>& peaks) {
  const std::size_t margin =
      std::max<std::size_t>(2, static_cast<std::size_t>(std::lround(kApartWidths * typicalWidth)));
  const int wideBend = OddWidth(2.0 * bend + 1, y.size());
  // The curvature is needed on the peaks' flanks only: it is computed
  // there, into buffers whose other points are never read (nor touched).
  const std::unique_ptr<double[]> buffer(new double[y.size()]);
  const std::span<double> d2(buffer.get(), y.size());
  std::unique_ptr<double[]> wideBuffer;
  const auto bendOn = [&](std::span<double> into, int filter, std::size_t lo, std::size_t hi) {
    const std::size_t pad = static_cast<std::size_t>(filter / 2) + 1;
    const std::size_t from = lo > pad ? lo - pad : 0, to = std::min(y.size() - 1, hi + pad);
    const std::vector<double> bent = SecondDerivativeSavitzkyGolay(y.subspan(from, to - from + 1), filter);
    std::copy(bent.begin(), bent.end(), into.begin() + static_cast<std::ptrdiff_t>(from));
  };
  std::vector<FoundPeak> out;
  out.reserve(peaks.size());
  for (FoundPeak& p : peaks) {
    if (p.shoulder) {
      out.push_back(p);
      continue;
    }
    // A shoulder stands on the peak's flank: within a few widths of its apex.
    const std::size_t reach = static_cast<std::size_t>(std::lround(kFlankWidths * typicalWidth));
    const std::size_t lo = std::max(p.lowLimit, p.apex > reach ? p.apex - reach : 0);
    const std::size_t hi = std::min(p.highLimit, p.apex + reach);
    bendOn(d2, bend, lo, hi);
    const Look narrow{d2, SecondDerivativeNoiseShare(bend), OwnDip(d2, p.apex, lo, hi)};
    auto front = FindOne(s, narrow, d2, noise, p.apex, lo, margin);
    auto tail = FindOne(s, narrow, d2, noise, p.apex, hi, margin);
    // Where the narrow look finds none on a side, the wide one looks there,
    // for a shoulder on the falling flank.
    if ((!front || !tail) && wideBend > bend) {
      if (!wideBuffer) wideBuffer.reset(new double[y.size()]);
      const std::span<double> wide(wideBuffer.get(), y.size());
      bendOn(wide, wideBend, lo, hi);
      const Look second{wide, SecondDerivativeNoiseShare(wideBend), OwnDip(wide, p.apex, lo, hi), true};
      if (!front) front = FindOne(s, second, d2, noise, p.apex, lo, margin);
      if (!tail) tail = FindOne(s, second, d2, noise, p.apex, hi, margin);
    }
    // A shoulder found is a peak of its own, cut from the main one: before
    // it (its high limit the cut) or after it (its low limit).
    const auto shoulderOf = [&](const Shoulder& found, bool before) {
      FoundPeak f = p;
      f.apex = found.apex;
      (before ? f.highLimit : f.lowLimit) = found.cut;
      (before ? f.cutHigh : f.cutLow) = true;
      f.shoulder = true;
      f.onFlank = found.onFlank;
      f.widthPoints = typicalWidth;
      f.halfLow = f.halfHigh = f.apex;
      return f;
    };
    FoundPeak main = p;
    if (front) {
      out.push_back(shoulderOf(*front, true));
      main.lowLimit = front->cut;
      main.cutLow = true;
    }
    if (tail) {
      main.highLimit = tail->cut;
      main.cutHigh = true;
    }
    out.push_back(main);
    if (tail) out.push_back(shoulderOf(*tail, false));
  }
  peaks = std::move(out);
}

}  // namespace host::integration

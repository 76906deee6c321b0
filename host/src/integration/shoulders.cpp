// Shoulders: peaks that make no maximum of their own, or too slight a one
// to count, found from the curvature of the smoothed signal. A peak's apex
// is where the signal bends down most; a second such dip of the second
// derivative on a peak's flank, clear of the noise, is a second peak
// (G. Vivo-Truyols et al., J. Chromatogr. A 1096 (2005) 133).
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

struct Shoulder {
  std::size_t apex;
  std::size_t cut;
};

// The lowest curvature near the apex: the peak's own dip.
std::size_t OwnDip(std::span<const double> d2, std::size_t apex, std::size_t lo, std::size_t hi) {
  std::size_t at = apex;
  while (at > lo && d2[at - 1] < d2[at]) --at;
  while (at < hi && d2[at + 1] < d2[at]) ++at;
  return at;
}

// Walking from the peak's own dip `from` towards `limit` (one way, `step`
// +1 or -1): the first clear dip of the curvature, and where it is cut.
std::optional<Shoulder> FindOne(std::span<const double> s, std::span<const double> d2, const NoiseByIntensity& noise,
                                double share, std::size_t peakApex, std::size_t from, std::size_t limit,
                                std::size_t margin) {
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
    // that is a valley; on a falling flank, at the greatest curvature.
    const std::size_t lo = std::min(peakApex, i), hi = std::max(peakApex, i);
    const auto lowest = static_cast<std::size_t>(
        std::min_element(s.begin() + static_cast<std::ptrdiff_t>(lo), s.begin() + static_cast<std::ptrdiff_t>(hi) + 1) -
        s.begin());
    const bool valley = lowest != lo && lowest != hi && distance(lowest, i) > 1;
    const std::size_t cut = valley ? lowest : highest;
    // The shoulder's apex: its own maximum, where it has one beyond the
    // valley, else the curvature's dip.
    std::size_t apex = i;
    if (valley) {
      for (std::size_t j = cut; j != end; j = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(j) + step)) {
        if (s[j] > s[apex]) apex = j;
        if (distance(j, i) > margin) break;
      }
    }
    return Shoulder{apex, cut};
  }
  return std::nullopt;
}

}  // namespace

void AddShoulders(std::span<const double> s, std::span<const double> y, int bend, const NoiseByIntensity& noise,
                  double typicalWidth, std::vector<FoundPeak>& peaks) {
  const std::size_t margin = std::max<std::size_t>(2, static_cast<std::size_t>(std::lround(kApartWidths * typicalWidth)));
  const double curvatureShare = SecondDerivativeNoiseShare(bend);
  // The curvature is needed on the peaks' flanks only: it is computed
  // there, into a buffer whose other points are never read (nor touched).
  const std::unique_ptr<double[]> buffer(new double[y.size()]);
  const std::span<double> d2(buffer.get(), y.size());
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
    const std::size_t pad = static_cast<std::size_t>(bend / 2) + 1;
    const std::size_t from = lo > pad ? lo - pad : 0, to = std::min(y.size() - 1, hi + pad);
    const std::vector<double> bent = SecondDerivativeSavitzkyGolay(y.subspan(from, to - from + 1), bend);
    std::copy(bent.begin(), bent.end(), d2.begin() + static_cast<std::ptrdiff_t>(from));
    const std::size_t own = OwnDip(d2, p.apex, lo, hi);
    const auto front = FindOne(s, d2, noise, curvatureShare, p.apex, own, lo, margin);
    const auto tail = FindOne(s, d2, noise, curvatureShare, p.apex, own, hi, margin);
    // A shoulder found is a peak of its own, cut from the main one: before
    // it (its high limit the cut) or after it (its low limit).
    const auto shoulderOf = [&](const Shoulder& found, bool before) {
      FoundPeak f = p;
      f.apex = found.apex;
      (before ? f.highLimit : f.lowLimit) = found.cut;
      (before ? f.cutHigh : f.cutLow) = true;
      f.shoulder = true;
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

#include "integration/chromatogram_integration.hpp"

#include <algorithm>
#include <cmath>

#include "curve_fits/three_point_parabola.hpp"
#include "integration/integration_steps.hpp"
#include "integration/noise.hpp"
#include "integration/savitzky_golay.hpp"

namespace host::integration {
namespace {

// The peak-to-peak noise in standard deviations of white noise.
constexpr double kPeakToPeakPerSigma = 6;
// The stretch outside a boundary whose mean places the baseline, in
// widths at half height of the peak there.
constexpr double kBaselineWidths = 6;
// The apex parabola's outer points, in widths at half height from the apex.
constexpr double kApexSpacingWidths = 0.25;

struct Signal {
  std::span<const double> t;  // minutes
  std::span<const double> y;  // raw
  std::span<const double> s;  // smoothed
};

// A straight baseline through two points: the mean time and mean raw
// intensity of the stretch just outside each end of a group of peaks.
struct Baseline {
  double t0 = 0, y0 = 0, t1 = 1, y1 = 0;
  double At(double minutes) const {
    if (!(t1 > t0)) return (y0 + y1) / 2;
    return y0 + (y1 - y0) * (minutes - t0) / (t1 - t0);
  }
};

// The mean time and intensity of the points from..to.
std::pair<double, double> MeanPoint(const Signal& g, std::size_t from, std::size_t to) {
  double t = 0, y = 0;
  for (std::size_t i = from; i <= to; ++i) {
    t += g.t[i];
    y += g.y[i];
  }
  const double n = static_cast<double>(to - from + 1);
  return {t / n, y / n};
}

// Drops the peaks narrower at half height than the least width, and
// places the rest again, so their limits are the valleys between them.
std::vector<FoundPeak> WideEnough(const Signal& g, std::vector<FoundPeak> peaks, double leastSeconds) {
  if (leastSeconds <= 0) return peaks;
  std::vector<std::size_t> kept;
  for (const FoundPeak& p : peaks) {
    if ((g.t[p.halfHigh] - g.t[p.halfLow]) * 60 >= leastSeconds) kept.push_back(p.apex);
  }
  return kept.size() == peaks.size() ? peaks : PlacePeaks(g.s, kept);
}

std::size_t Stretch(const FoundPeak& p, std::size_t smoothing) {
  return std::max<std::size_t>(smoothing, static_cast<std::size_t>(std::lround(kBaselineWidths * p.widthPoints)));
}

// The baseline of a group from its first peak `a` to its last `b`, from
// the stretches outside their boundaries that reach no further than
// `before` and `after` (the neighbouring peaks' boundaries).
Baseline GroupBaseline(const Signal& g, const FoundPeak& a, const FoundPeak& b, std::size_t before, std::size_t after,
                       std::size_t smoothing) {
  const std::size_t left = Stretch(a, smoothing), right = Stretch(b, smoothing);
  const auto [t0, y0] = MeanPoint(g, std::max(before, a.first + 1 > left ? a.first + 1 - left : 0), a.first);
  const auto [t1, y1] = MeanPoint(g, b.last, std::min(after, b.last + right - 1));
  return {t0, y0, t1, y1};
}

// The first point outwards from the apex where the smoothed signal has come
// down to the baseline, within the smoothed noise (`band`), before `limit`.
std::size_t WhereItMeetsTheBaseline(const Signal& g, const Baseline& b, std::size_t apex, std::size_t limit,
                                    double band) {
  for (std::size_t j = apex; j != limit; j = j < limit ? j + 1 : j - 1) {
    if (g.s[j] - b.At(g.t[j]) <= band) return j;
  }
  return limit;
}

IntegratedPeak Measure(const Signal& g, const FoundPeak& p, std::size_t first, std::size_t last, const Baseline& b) {
  IntegratedPeak peak;
  peak.first = first;
  peak.last = last;
  peak.startMinutes = g.t[first];
  peak.endMinutes = g.t[last];
  peak.baselineAtStart = b.At(peak.startMinutes);
  peak.baselineAtEnd = b.At(peak.endMinutes);
  for (std::size_t i = first; i < last; ++i) {
    const double a = g.y[i] - b.At(g.t[i]);
    const double c = g.y[i + 1] - b.At(g.t[i + 1]);
    peak.area += (a + c) / 2 * (g.t[i + 1] - g.t[i]) * 60;
  }
  const std::size_t c = p.apex;
  std::size_t h = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(kApexSpacingWidths * p.widthPoints)));
  h = std::min({h, c - first, last - c});
  double time = g.t[c], top = g.y[c];
  if (h >= 1) {
    if (auto v = curve_fits::ParabolaApex(g.t[c - h], g.y[c - h], g.t[c], g.y[c], g.t[c + h], g.y[c + h])) {
      time = v->x;
      top = v->y;
    }
  }
  peak.apexMinutes = time;
  peak.height = top - b.At(time);
  return peak;
}

// Integrates peaks[from..to], a group on one baseline, into `out`.
void IntegrateGroup(const Signal& g, std::vector<FoundPeak>& peaks, std::size_t from, std::size_t to, double band,
                    std::size_t smoothing, std::vector<IntegratedPeak>& out) {
  const std::size_t before = from == 0 ? 0 : peaks[from - 1].last;
  const std::size_t after = to + 1 < peaks.size() ? peaks[to + 1].first : g.y.size() - 1;
  const Baseline b = GroupBaseline(g, peaks[from], peaks[to], before, after, smoothing);
  peaks[from].first = WhereItMeetsTheBaseline(g, b, peaks[from].apex, peaks[from].first, band);
  peaks[to].last = WhereItMeetsTheBaseline(g, b, peaks[to].apex, peaks[to].last, band);
  for (std::size_t k = from; k <= to; ++k) {
    if (peaks[k].last > peaks[k].first) out.push_back(Measure(g, peaks[k], peaks[k].first, peaks[k].last, b));
  }
}

}  // namespace

Integration IntegrateChromatogram(std::span<const double> minutes, std::span<const double> intensities,
                                  const IntegrationSettings& settings) {
  Integration result;
  const std::size_t n = std::min(minutes.size(), intensities.size());
  if (n < 3) return result;
  const std::vector<double> smoothed = SmoothSavitzkyGolay(intensities.first(n), settings.smoothingPoints);
  const Signal g{minutes.first(n), intensities.first(n), smoothed};
  result.noise = EstimateNoise(g.y);
  if (!(result.noise > 0)) return result;
  // The height of a peak of S/N 1: half the peak-to-peak noise.
  const double noiseUnit = kPeakToPeakPerSigma / 2 * result.noise;

  std::vector<FoundPeak> peaks =
      WideEnough(g, PlacePeaks(g.s, ProminentMaxima(g.s, settings.signalToNoise * noiseUnit)),
                 settings.minimumWidthSeconds);
  const std::size_t smoothing = static_cast<std::size_t>(std::max(settings.smoothingPoints, 3));
  FindBoundaries(g.s, result.noise, smoothing, peaks);

  // Peaks whose boundaries meet at a valley form one group on one baseline.
  const double band = SmoothedNoiseShare(settings.smoothingPoints) * result.noise;
  std::vector<IntegratedPeak> integrated;
  for (std::size_t from = 0; from < peaks.size();) {
    std::size_t to = from;
    while (to + 1 < peaks.size() && peaks[to].lastAtValley && peaks[to + 1].firstAtValley) ++to;
    IntegrateGroup(g, peaks, from, to, band, smoothing, integrated);
    from = to + 1;
  }
  for (IntegratedPeak& peak : integrated) {
    peak.signalToNoise = peak.height / noiseUnit;
    if (peak.height > 0) result.peaks.push_back(peak);
  }
  return result;
}

}  // namespace host::integration

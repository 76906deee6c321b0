#include "integration/chromatogram_integration.hpp"

#include <algorithm>
#include <cmath>

#include "integration/integration_steps.hpp"
#include "integration/noise.hpp"
#include "integration/peak_measure.hpp"
#include "integration/savitzky_golay.hpp"
#include "text/number_format.hpp"

namespace host::integration {
namespace {

// The height of a peak of S/N 1, in standard deviations of the noise: half
// the peak-to-peak noise, taken as six of them.
constexpr double kNoiseUnit = 3;
// The smoothing of the first look, which measures the peaks' widths; and
// the share of a maximum's prominence the raw points' means must show.
constexpr int kFirstLookSmoothing = 7;
constexpr std::size_t kFirstLookPoints = 20000;
constexpr double kLeastWidthOfABlockLook = 6;
constexpr double kPointsPerWidth = 16;
constexpr double kRawProminenceShare = 0.5;
// The light smoothing whose residue measures the noise: half the finding
// width, at least this.
constexpr int kLeastNoiseSmoothing = 5;
constexpr std::size_t kNoisePoints = 131072;
// Peaks found wanting are dropped and the rest placed again, at most this
// many times (then the wanting are only dropped).
constexpr int kMostRounds = 4;

std::string CheckInput(std::span<const double> t, std::span<const double> y) {
  const auto point = [](std::size_t i) { return "point " + std::to_string(i + 1) + ": its "; };
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (!std::isfinite(t[i])) return point(i) + "time " + FormatNumber(t[i]) + " is not a finite number";
    if (!std::isfinite(y[i])) return point(i) + "intensity " + FormatNumber(y[i]) + " is not a finite number";
    if (i > 0 && t[i] < t[i - 1]) return point(i) + "time " + FormatNumber(t[i]) + " comes before the one before it";
  }
  return {};
}

// The signal smoothed for finding, and the noise measured on what a light
// smoothing leaves of the raw points.
struct Smoothed {
  int width = 3;
  std::vector<double> s;
  std::vector<double> lightly;  // the light smoothing
  NoiseByIntensity noise;
};

Smoothed SmoothAndMeasureNoise(std::span<const double> y, int width) {
  Smoothed out;
  out.width = width;
  out.s = SmoothSavitzkyGolay(y, width);
  const int light = OddWidth(std::max(kLeastNoiseSmoothing, width / 2), y.size());
  out.lightly = SmoothSavitzkyGolay(y, light);
  // Measured on an even sample of the points of a long signal: a few
  // hundred thousand tell the noise at each intensity as well as millions.
  const std::size_t every = std::max<std::size_t>(1, y.size() / kNoisePoints);
  std::vector<double> level, residual;
  level.reserve(y.size() / every + 1);
  residual.reserve(y.size() / every + 1);
  for (std::size_t i = 0; i < y.size(); i += every) {
    level.push_back(out.s[i]);
    residual.push_back(y[i] - out.lightly[i]);
  }
  const double share = SmoothedNoiseShare(light);
  out.noise = NoiseByIntensity(level, residual, 1 - share * share);
  return out;
}

// What the events say at a time: the last event of the kind covering it.
const IntegrationEvent* EventAt(const IntegrationSettings& settings, EventKind kind, double minutes) {
  const IntegrationEvent* found = nullptr;
  for (const IntegrationEvent& e : settings.events) {
    if (e.kind == kind && e.Covers(minutes)) found = &e;
  }
  return found;
}
double ThresholdAt(const IntegrationSettings& settings, double minutes) {
  const IntegrationEvent* e = EventAt(settings, EventKind::SignalToNoise, minutes);
  return e != nullptr ? e->value : settings.signalToNoise;
}
bool OffAt(const IntegrationSettings& settings, double minutes) {
  return EventAt(settings, EventKind::Off, minutes) != nullptr;
}

// The maxima whose prominence reaches the threshold against the noise at
// their base; and, on the means of the raw points around them (`sums`,
// running sums; none for a first look), half of it: a maximum the raw
// points do not show is the smoothing's ripple at a large peak's steep foot.
std::vector<std::size_t> ProminentApexes(std::span<const double> t, const Smoothed& sm,
                                         const IntegrationSettings& settings, std::span<const double> sums) {
  std::vector<std::size_t> apexes;
  const std::size_t half = static_cast<std::size_t>(std::max(1, sm.width / 4));
  // No prominence below the least threshold against the least noise can
  // make a peak.
  double threshold = settings.signalToNoise;
  for (const IntegrationEvent& e : settings.events) {
    if (e.kind == EventKind::SignalToNoise) threshold = std::min(threshold, e.value);
  }
  for (const Maximum& m : LocalMaxima(sm.s, threshold * kNoiseUnit * sm.noise.Least())) {
    const double minutes = t[m.apex];
    if (OffAt(settings, minutes)) continue;
    // The noise at the base's level: on the raw points' means there, where
    // they are known (the lowest point of noisy counts is a zero, and the
    // noise of the stretch is not that of the zeros).
    const double base =
        sums.empty() ? m.base : std::max(MeanAround(sums, m.lowBefore, half), MeanAround(sums, m.lowAfter, half));
    const double least = ThresholdAt(settings, minutes) * kNoiseUnit * sm.noise.At(std::max(base, m.base));
    if (!(m.prominence > 0) || m.prominence < least) continue;
    if (!sums.empty() && MeanAround(sums, m.apex, half) - base < kRawProminenceShare * least) continue;
    apexes.push_back(m.apex);
  }
  return apexes;
}

// The means of the time and intensity of each `block` points (the last
// block takes the points left).
struct Blocks {
  std::vector<double> t, y;
};
Blocks BlockMeans(std::span<const double> t, std::span<const double> y, std::size_t block) {
  Blocks means;
  for (std::size_t from = 0; from < y.size(); from += block) {
    const std::size_t to = std::min(y.size(), from + block);
    double st = 0, sy = 0;
    for (std::size_t k = from; k < to; ++k) {
      st += t[k];
      sy += y[k];
    }
    means.t.push_back(st / static_cast<double>(to - from));
    means.y.push_back(sy / static_cast<double>(to - from));
  }
  return means;
}

// A plan on the block means, on the raw points: each block index stands
// for the raw point at the block's middle.
PeakPlan OnRawPoints(PeakPlan plan, std::size_t block, std::size_t n) {
  if (block <= 1) return plan;
  const auto raw = [&](std::size_t i) { return std::min(n - 1, i * block + (block - 1) / 2); };
  plan.first = raw(plan.first);
  plan.last = raw(plan.last);
  plan.apex = raw(plan.apex);
  plan.widthPoints *= static_cast<double>(block);
  for (SkimmedPart& r : plan.riders) {
    r.first = raw(r.first);
    r.last = raw(r.last);
  }
  return plan;
}

// The peaks' typical width at half height, in points: the median of the
// peaks a first look finds (on a light smoothing, or the one asked for);
// that smoothing's width where it finds none.
double TypicalWidthOf(std::span<const double> t, std::span<const double> y, const IntegrationSettings& settings,
                      int smoothing) {
  const int width = OddWidth(smoothing, y.size());
  const Smoothed look = SmoothAndMeasureNoise(y, width);
  const std::vector<FoundPeak> peaks = PlacePeaks(look.s, ProminentApexes(t, look, settings, {}));
  std::vector<double> widths;
  for (const FoundPeak& p : peaks) widths.push_back(p.widthPoints);
  if (widths.empty()) return width;
  const auto middle = widths.begin() + static_cast<std::ptrdiff_t>(widths.size() / 2);
  std::nth_element(widths.begin(), middle, widths.end());
  return std::max(1.0, *middle);
}

// A long trace is looked at first through the means of blocks of its
// points (about kFirstLookPoints of them): the peaks' width in points is
// the same, times the block. Where the peaks are too narrow to show so,
// the look is taken again at every point.
double TypicalWidth(std::span<const double> t, std::span<const double> y, const IntegrationSettings& settings) {
  const int smoothing = settings.smoothingPoints >= 3 ? settings.smoothingPoints : kFirstLookSmoothing;
  const std::size_t block = y.size() / kFirstLookPoints;
  if (block >= 2 && settings.smoothingPoints < 3) {
    const Blocks means = BlockMeans(t, y, block);
    const double width = TypicalWidthOf(means.t, means.y, settings, smoothing);
    if (width >= kLeastWidthOfABlockLook) return width * static_cast<double>(block);
  }
  return TypicalWidthOf(t, y, settings, smoothing);
}

// Drops the peaks narrower at half height than the least width, measured
// on the light smoothing (the finding one widens a spike), and places the
// rest again, so their limits are the valleys between them.
std::vector<FoundPeak> WideEnough(std::span<const double> t, const Smoothed& sm, std::vector<FoundPeak> peaks,
                                  double leastSeconds) {
  if (leastSeconds <= 0) return peaks;
  std::vector<std::size_t> kept;
  for (const FoundPeak& p : peaks) {
    FoundPeak light = p;
    MeasureHalfWidth(sm.lightly, light);
    const double seconds = light.widthPoints * (t[light.halfHigh] - t[light.halfLow]) * 60 /
                           std::max(1.0, static_cast<double>(light.halfHigh - light.halfLow));
    if (seconds >= leastSeconds) kept.push_back(p.apex);
  }
  return kept.size() == peaks.size() ? peaks : PlacePeaks(sm.s, kept);
}

// Removes peak k, a shoulder, giving its stretch to the peak it was cut from.
void RemoveShoulder(std::vector<FoundPeak>& peaks, std::size_t k) {
  const FoundPeak gone = peaks[k];
  if (gone.cutLow && k > 0) {
    peaks[k - 1].highLimit = gone.highLimit;
    peaks[k - 1].cutHigh = gone.cutHigh;
  } else if (k + 1 < peaks.size()) {
    peaks[k + 1].lowLimit = gone.lowLimit;
    peaks[k + 1].cutLow = gone.cutLow;
  }
  peaks.erase(peaks.begin() + static_cast<std::ptrdiff_t>(k));
}

bool AllFinite(const IntegratedPeak& p) {
  for (const double v : {p.apexMinutes, p.area, p.height, p.top, p.signalToNoise, p.startMinutes, p.endMinutes,
                         p.baselineAtStart, p.baselineAtEnd, p.shape.widthMinutes, p.shape.tailing, p.shape.asymmetry,
                         p.baseline.skimHeight, p.baseline.skimTauMinutes}) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

constexpr const char* kOverflow = "its intensities are too large to integrate: an area or height overflows";

}  // namespace

Integration IntegrateChromatogram(std::span<const double> minutes, std::span<const double> intensities,
                                  const IntegrationSettings& settings) {
  Integration result;
  const std::size_t rawCount = std::min(minutes.size(), intensities.size());
  const std::span<const double> rawT = minutes.first(rawCount), rawY = intensities.first(rawCount);
  result.refusal = CheckInput(rawT, rawY);
  if (!result.refusal.empty() || rawCount < 3) return result;

  // A trace sampled far more finely than its peaks are wide is found on the
  // means of blocks of its points (about kPointsPerWidth to a width), and
  // measured on every point: the noise per point taken as that of a block's
  // mean times the square root of its points.
  const double rawTypical = TypicalWidth(rawT, rawY, settings);
  const std::size_t block = settings.smoothingPoints >= 3
                                ? 1
                                : std::max<std::size_t>(1, static_cast<std::size_t>(rawTypical / kPointsPerWidth));
  const Blocks means = block > 1 ? BlockMeans(rawT, rawY, block) : Blocks{};
  const std::span<const double> t = block > 1 ? std::span<const double>(means.t) : rawT;
  const std::span<const double> y = block > 1 ? std::span<const double>(means.y) : rawY;
  const std::size_t n = y.size();
  const double typical = rawTypical / static_cast<double>(block);

  std::vector<double> sums(n + 1, 0.0);
  for (std::size_t i = 0; i < n; ++i) sums[i + 1] = sums[i] + y[i];
  const int width = settings.smoothingPoints >= 3 ? OddWidth(settings.smoothingPoints, n) : OddWidth(typical, n);
  const Smoothed sm = SmoothAndMeasureNoise(y, width);
  const NoiseByIntensity rawNoise = sm.noise.Scaled(std::sqrt(static_cast<double>(block)));
  result.noise = rawNoise.Least();
  result.smoothingPoints = width * static_cast<int>(block);
  const Signal g{t, y, sm.s, sm.lightly, &sm.noise, SmoothedNoiseShare(width), static_cast<std::size_t>(width), sums};

  // The peaks, placed from the prominent maxima and with their shoulders;
  // those found wanting when measured are left out and the rest placed
  // again.
  const std::vector<std::size_t> apexes = ProminentApexes(t, sm, settings, sums);
  if (apexes.empty()) return result;
  // The curvature on half the finding width: a shoulder a width from its
  // peak's apex still bends the signal on its own there.
  const int bend = OddWidth(static_cast<double>(width) / 2, n);
  std::vector<std::size_t> rejected;
  const auto isRejected = [&](std::size_t apex) {
    return std::find(rejected.begin(), rejected.end(), apex) != rejected.end();
  };
  const auto place = [&] {
    std::vector<std::size_t> kept;
    for (const std::size_t a : apexes) {
      if (!isRejected(a)) kept.push_back(a);
    }
    std::vector<FoundPeak> found = WideEnough(t, sm, PlacePeaks(sm.s, kept), settings.minimumWidthSeconds);
    AddShoulders(sm.s, y, bend, sm.noise, typical, found);
    for (std::size_t k = found.size(); k-- > 0;) {
      if (found[k].shoulder && (OffAt(settings, t[found[k].apex]) || isRejected(found[k].apex))) {
        RemoveShoulder(found, k);
      }
    }
    return found;
  };

  std::vector<IntegratedPeak> measured;
  for (int round = 0; round < kMostRounds; ++round) {
    std::vector<FoundPeak> peaks = place();
    FindBoundaries(sm.s, Walking{&sm.noise, g.smoothedShare, static_cast<std::size_t>(width)}, peaks);
    std::vector<bool> ownBaseline(peaks.size());
    std::vector<double> skim(peaks.size());
    for (std::size_t k = 0; k < peaks.size(); ++k) {
      const double at = t[peaks[k].apex];
      ownBaseline[k] = EventAt(settings, EventKind::ValleyToValley, at) != nullptr;
      const IntegrationEvent* e = EventAt(settings, EventKind::Skim, at);
      skim[k] = ownBaseline[k] ? 0 : e != nullptr ? e->value : settings.skimFraction;
    }
    const std::vector<Piece> pieces = PlaceBaselines(g, peaks, ownBaseline);
    const std::vector<PeakPlan> plans = PlanPeaks(g, peaks, pieces, skim, settings.skimKind);
    measured.clear();
    bool wanting = false;
    for (const PeakPlan& plan : plans) {
      IntegratedPeak peak = MeasurePlan({rawT, rawY}, rawNoise, OnRawPoints(plan, block, rawCount));
      // A peak's S/N as measured reaches the threshold (where the signal
      // has noise at all); a shoulder is as wide as the least width.
      const bool clear = !(peak.signalToNoise > 0) || peak.signalToNoise >= ThresholdAt(settings, peak.apexMinutes);
      const bool wide = !plan.shoulder || peak.shape.widthMinutes * 60 >= settings.minimumWidthSeconds;
      if (!clear || !wide || !(peak.area > 0) || !(peak.height > 0)) {
        rejected.push_back(peaks[plan.peak].apex);
        wanting = true;
        continue;
      }
      measured.push_back(std::move(peak));
    }
    if (!wanting) break;
  }

  for (IntegratedPeak& peak : measured) {
    if (!AllFinite(peak)) {
      result.refusal = kOverflow;
      return result;
    }
    if (peak.height > 0 && peak.area > 0 && !OffAt(settings, peak.apexMinutes)) result.peaks.push_back(peak);
  }
  std::sort(result.peaks.begin(), result.peaks.end(),
            [](const IntegratedPeak& a, const IntegratedPeak& b) { return a.apexMinutes < b.apexMinutes; });
  return result;
}

std::variant<IntegratedPeak, std::string> MeasureManualPeak(std::span<const double> minutes,
                                                            std::span<const double> intensities, double startMinutes,
                                                            double endMinutes) {
  const std::size_t n = std::min(minutes.size(), intensities.size());
  const std::span<const double> t = minutes.first(n), y = intensities.first(n);
  if (std::string wrong = CheckInput(t, y); !wrong.empty()) return "the trace's " + wrong;
  if (n < 2) return std::string("the chromatogram's trace has fewer than two points");
  if (!(startMinutes < endMinutes)) return std::string("the start must come before the end");
  if (startMinutes < t.front() || endMinutes > t.back()) {
    return "the peak must lie within the trace, from " + FormatNumber(t.front()) + " to " + FormatNumber(t.back()) +
           " min";
  }
  const auto at = [&](double m) {
    const std::size_t i = static_cast<std::size_t>(std::lower_bound(t.begin(), t.end(), m) - t.begin());
    if (i == 0) return y[0];
    const double span = t[i] - t[i - 1];
    return span > 0 ? y[i - 1] + (y[i] - y[i - 1]) * (m - t[i - 1]) / span : y[i];
  };
  const std::size_t first = static_cast<std::size_t>(std::lower_bound(t.begin(), t.end(), startMinutes) - t.begin());
  const std::size_t last = static_cast<std::size_t>(std::upper_bound(t.begin(), t.end(), endMinutes) - t.begin()) - 1;
  if (last <= first) return std::string("fewer than two trace points lie between its start and end");

  PeakPlan plan;
  plan.first = first;
  plan.last = last;
  plan.baseline = {startMinutes, at(startMinutes), endMinutes, at(endMinutes), 0, 0};
  // Its width, for its windows: the points above half its highest.
  double highest = 0;
  for (std::size_t i = first; i <= last; ++i) highest = std::max(highest, y[i] - plan.baseline.At(t[i]));
  for (std::size_t i = first; i <= last; ++i) plan.widthPoints += y[i] - plan.baseline.At(t[i]) > highest / 2 ? 1 : 0;
  const Smoothed sm = SmoothAndMeasureNoise(y, OddWidth(std::max(plan.widthPoints, 3.0), n));
  IntegratedPeak peak = MeasurePlan({t, y}, sm.noise, plan);
  // From the start to the first point and from the last to the end, the
  // signal rises from the baseline.
  peak.area += (y[first] - plan.baseline.At(t[first])) * (t[first] - startMinutes) * 60 / 2;
  peak.area += (y[last] - plan.baseline.At(t[last])) * (endMinutes - t[last]) * 60 / 2;
  peak.startMinutes = startMinutes;
  peak.endMinutes = endMinutes;
  peak.baselineAtStart = plan.baseline.startLevel;
  peak.baselineAtEnd = plan.baseline.endLevel;
  if (!AllFinite(peak)) return std::string(kOverflow);
  if (!(peak.area > 0) || !(peak.height > 0)) {
    return std::string("the trace does not rise above the straight line between its values at the start and end");
  }
  return peak;
}

}  // namespace host::integration

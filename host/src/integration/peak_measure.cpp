#include "integration/peak_measure.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "curve_fits/gaussian_fit.hpp"
#include "integration/least_squares.hpp"
#include "integration/savitzky_golay.hpp"

namespace host::integration {
namespace {

// The noise a peak's S/N is measured against: peak-to-peak, in standard
// deviations of white noise; and how far either side of the apex the apex
// fit reaches at most, in widths at half height.
constexpr double kPeakToPeakPerSigma = 6;
constexpr double kMostApexSpacingWidths = 1.0 / 3;
// The pull of an asymmetric top on its fit's vertex, per unit of asymmetry
// at 10 % height; and how far noise of 1 moves that asymmetry of a top of
// height 1 (three of its deviations).
constexpr double kPullPerAsymmetry = 0.2;
constexpr double kAsymmetryNoise = 100;
// Half a Gaussian's width at half height, in its standard deviations.
constexpr double kGaussianHalfWidth = 1.1774;

// The noise's spread of the vertex of a least-squares parabola through the
// points u = -h..h on a top of height H and curvature H / sigma^2 (sigma
// in points): sigma^2 noise / (H sqrt(sum of u^2)), in points.
double VertexSpread(double sigma, double noise, double height, std::size_t h) {
  const double d = static_cast<double>(h);
  return sigma * sigma * noise / (height * std::sqrt(d * (d + 1) * (2 * d + 1) / 3));
}

std::optional<double> Crossing(std::span<const double> t, std::span<const double> v, std::size_t near, double level,
                               int step) {
  std::size_t j = near;
  while (v[j] > level) {
    if (step < 0 ? j == 0 : j + 1 == v.size()) return std::nullopt;
    j = step < 0 ? j - 1 : j + 1;
  }
  const std::size_t inner = step < 0 ? j + 1 : j - 1;
  if (inner >= v.size()) return t[j];
  const double span = v[inner] - v[j];
  const double share = span > 0 ? (level - v[j]) / span : 0;
  return t[j] + share * (t[inner] - t[j]);
}

// A peak's own signal from `first` on: raw and smoothed above its
// baseline, the smoothed trace it came from (from `from` on), and the
// highest smoothed point.
struct OwnSignal {
  std::size_t from = 0;
  std::vector<double> smoothed, raw, own;
  std::size_t near = 0;
};

// Points from `near` to where `v` falls to `share` of its value there, one
// way; nothing where it does not within `v`.
std::optional<double> PointsToShare(std::span<const double> v, std::size_t near, double share, int step) {
  if (!(v[near] > 0)) return std::nullopt;
  const double level = share * v[near];
  std::size_t j = near;
  while (v[j] > level) {
    if (step < 0 ? j == 0 : j + 1 == v.size()) return std::nullopt;
    j = step < 0 ? j - 1 : j + 1;
  }
  if (j == near) return std::nullopt;
  const std::size_t inner = step < 0 ? j + 1 : j - 1;
  const double drop = v[inner] - v[j];
  const double part = drop > 0 ? (v[inner] - level) / drop : 1;
  return static_cast<double>(step < 0 ? near - inner : inner - near) + part;
}

// The standard deviation, in points, of the Gaussian as narrow as the
// peak's narrower side at half height (from its whole width where neither
// side falls to half height).
double TopSigma(std::span<const double> v, std::size_t near, double widthPoints) {
  const auto front = PointsToShare(v, near, 0.5, -1), back = PointsToShare(v, near, 0.5, +1);
  double half = widthPoints / 2;
  if (front && back) {
    half = std::min(*front, *back);
  } else if (front) {
    half = *front;
  } else if (back) {
    half = *back;
  }
  return std::max(0.5, std::isfinite(half) ? half / kGaussianHalfWidth : 0.5);
}

// How far either side of the apex its fit reaches, h points: as far as
// lowers the fit's expected error most, up to `most`. The noise spreads the
// vertex by VertexSpread; an asymmetric top pulls it by about
// 0.2 (r - 1) h^2 / sigma points, r the ratio of its back to its front at
// 10 % height (fitted on exponentially modified Gaussians), where r stands
// clear of 1 by more than the noise moves it.
std::size_t ApexReach(std::span<const double> v, std::size_t near, double sigma, double noise, std::size_t most) {
  const double height = v[near];
  if (!(height > 0)) return 1;
  const auto front = PointsToShare(v, near, 0.1, -1), back = PointsToShare(v, near, 0.1, +1);
  const double r = front && back && *front > 0 ? *back / *front : 1;
  const double skew = std::max(0.0, std::fabs(r - 1) - kAsymmetryNoise * noise / height);
  std::size_t best = 1;
  double least = 0;
  for (std::size_t h = 1; h <= most; ++h) {
    const double spread = VertexSpread(sigma, noise, height, h);
    const double pull = kPullPerAsymmetry * skew * static_cast<double>(h * h) / sigma;
    const double error = spread * spread + pull * pull;
    if (h == 1 || error < least) {
      least = error;
      best = h;
    }
  }
  return best;
}

// The S/N 2H/h of a peak of height H, against the noise next to it: the
// noise at its baseline's level at its two ends; 0 where the signal has
// no noise.
double SignalToNoise(const NoiseByIntensity& noise, const PeakBaseline& baseline, double start, double end,
                     double height) {
  const double edge = (noise.At(baseline.At(start)) + noise.At(baseline.At(end))) / 2;
  return edge > 0 ? height / (kPeakToPeakPerSigma / 2 * edge) : 0;
}

}  // namespace

double PeakBaseline::At(double minutes) const {
  const double span = endMinutes - startMinutes;
  double level =
      span > 0 ? startLevel + (endLevel - startLevel) * (minutes - startMinutes) / span : (startLevel + endLevel) / 2;
  if (skimHeight != 0 && skimTauMinutes > 0) level += skimHeight * std::exp(-(minutes - startMinutes) / skimTauMinutes);
  return level;
}

Top FitTop(std::span<const double> t, std::span<const double> v, std::size_t near, std::size_t spacing) {
  std::size_t c = std::min(near, v.size() - 1);
  Top top{t[c], v[c]};
  for (int round = 0; round < 4; ++round) {
    const std::size_t h = std::min({spacing, c, v.size() - 1 - c});
    top = {t[c], v[c]};
    if (h == 0) return top;
    if (const auto gaussian = curve_fits::FitGaussian(t, v, c - h, c + h)) {
      top = {gaussian->centre, gaussian->height};
    } else {
      // Points not above 0: a parabola of the values, in seconds from the
      // middle point.
      QuadraticFit fit;
      for (std::size_t k = c - h; k <= c + h; ++k) fit.Add((t[k] - t[c]) * 60, v[k]);
      const auto q = fit.Quadratic();
      if (!q || !((*q)[2] < 0)) return top;
      const double u = std::clamp(-(*q)[1] / (2 * (*q)[2]), (t[c - h] - t[c]) * 60, (t[c + h] - t[c]) * 60);
      top = {t[c] + u / 60, (*q)[0] + ((*q)[1] + (*q)[2] * u) * u};
    }
    std::size_t nearest = c;
    for (std::size_t k = c - h; k <= c + h; ++k) {
      if (std::fabs(t[k] - top.minutes) < std::fabs(t[nearest] - top.minutes)) nearest = k;
    }
    if (nearest == c) return top;
    c = nearest;
  }
  return top;
}

PeakShape MeasureShape(std::span<const double> t, std::span<const double> v, std::size_t near, double apexMinutes,
                       double height) {
  PeakShape shape;
  if (!(height > 0) || v.empty()) return shape;
  const auto width = [&](double share, double& front, double& back) {
    const auto a = Crossing(t, v, near, share * height, -1);
    const auto b = Crossing(t, v, near, share * height, +1);
    if (!a || !b) return false;
    front = apexMinutes - *a;
    back = *b - apexMinutes;
    return front > 0 && back > 0;
  };
  double front = 0, back = 0;
  if (width(0.5, front, back)) shape.widthMinutes = front + back;
  if (width(0.05, front, back)) shape.tailing = (front + back) / (2 * front);
  if (width(0.10, front, back)) shape.asymmetry = back / front;
  return shape;
}

IntegratedPeak MeasurePlan(const Trace& trace, const NoiseByIntensity& noise, const PeakPlan& plan) {
  IntegratedPeak peak;
  const std::size_t first = plan.first, last = plan.last;
  peak.first = first;
  peak.last = last;
  peak.startMinutes = trace.t[first];
  peak.endMinutes = trace.t[last];
  peak.baseline = plan.baseline;
  peak.baselineAtStart = plan.baseline.At(peak.startMinutes);
  peak.baselineAtEnd = plan.baseline.At(peak.endMinutes);
  peak.type = plan.skimmed ? "T" : std::string{plan.startCode, plan.endCode};

  // The peak's own signal above its baseline; within a rider it holds, the
  // rider's skim above it. Raw, and lightly smoothed for its shape.
  const std::size_t n = last - first + 1;
  const std::span<const double> t = trace.t.subspan(first, n);
  const auto own = [&](int width) {
    OwnSignal o;
    const std::size_t margin = static_cast<std::size_t>(width / 2);
    o.from = first > margin ? first - margin : 0;
    const std::size_t to = std::min(trace.y.size() - 1, last + margin);
    o.smoothed = SmoothSavitzkyGolay(trace.y.subspan(o.from, to - o.from + 1), width);
    o.raw.resize(n);
    o.own.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
      const double base = plan.baseline.At(t[k]);
      o.raw[k] = trace.y[first + k] - base;
      o.own[k] = o.smoothed[first + k - o.from] - base;
    }
    for (const SkimmedPart& r : plan.riders) {
      for (std::size_t i = std::max(r.first, first); i <= std::min(r.last, last); ++i) {
        o.raw[i - first] = o.own[i - first] = r.skim.At(trace.t[i]) - plan.baseline.At(trace.t[i]);
      }
    }
    o.near = static_cast<std::size_t>(std::max_element(o.own.begin(), o.own.end()) - o.own.begin());
    return o;
  };
  // A first look at about half the peak's width tells the width of its
  // narrower side (a tailing peak's top is as narrow as its front); its
  // shape is measured on a smoothing of that, and its top fitted within it.
  // A second look, at that width, tells it without the first's widening.
  const OwnSignal look = own(OddWidth(plan.widthPoints / 2, trace.y.size()));
  const double rough = TopSigma(look.own, look.near, plan.widthPoints);
  const OwnSignal again = own(OddWidth(kGaussianHalfWidth * rough, trace.y.size()));
  const double sigma = TopSigma(again.own, again.near, plan.widthPoints);
  const OwnSignal o = own(OddWidth(kGaussianHalfWidth * sigma, trace.y.size()));
  for (std::size_t k = 0; k + 1 < n; ++k) peak.area += (o.raw[k] + o.raw[k + 1]) / 2 * (t[k + 1] - t[k]) * 60;

  // A shoulder that makes no maximum of its own within its span stands
  // where it was found, at its signal's height there.
  if (plan.shoulder && (o.near == 0 || o.near + 1 == n) && plan.apex >= first && plan.apex <= last) {
    const std::size_t at = plan.apex - first;
    peak.apexMinutes = t[at];
    peak.height = o.own[at];
    peak.top = peak.height + plan.baseline.At(t[at]);
    peak.shape = MeasureShape(t, o.own, at, t[at], peak.height);
    peak.signalToNoise = SignalToNoise(noise, plan.baseline, peak.startMinutes, peak.endMinutes, peak.height);
    return peak;
  }
  const double level = o.smoothed[first + o.near - o.from];
  const double most = std::clamp(std::round(kMostApexSpacingWidths * 2 * kGaussianHalfWidth * sigma), 1.0,
                                 static_cast<double>(n / 2 + 1));
  const std::size_t reach = ApexReach(o.own, o.near, sigma, noise.At(level), static_cast<std::size_t>(most));
  const Top top = FitTop(t, o.raw, o.near, reach);
  peak.apexMinutes = top.minutes;
  peak.height = top.height;
  peak.top = top.height + plan.baseline.At(top.minutes);
  peak.shape = MeasureShape(t, o.own, o.near, top.minutes, top.height);
  peak.signalToNoise = SignalToNoise(noise, plan.baseline, peak.startMinutes, peak.endMinutes, peak.height);
  return peak;
}

double PlateCount(double apexMinutes, double widthMinutes) {
  if (!(widthMinutes > 0)) return 0;
  return 5.54 * std::pow(apexMinutes / widthMinutes, 2);
}

double Resolution(double apex1, double width1, double apex2, double width2) {
  if (!(width1 > 0) || !(width2 > 0)) return 0;
  return 1.18 * (apex2 - apex1) / (width1 + width2);
}

}  // namespace host::integration

#include "integration/peak_measure.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "integration/least_squares.hpp"
#include "integration/savitzky_golay.hpp"

namespace host::integration {
namespace {

// The noise a peak's S/N is measured against: peak-to-peak, in standard
// deviations of white noise; and how far either side of the apex the apex
// fit reaches at most, in widths at half height.
constexpr double kPeakToPeakPerSigma = 6;
constexpr double kMostApexSpacingWidths = 1.0 / 3;
// The apex fit's points are spread until the noise moves its vertex by
// about this many points (one standard deviation) at most.
constexpr double kApexSpreadPoints = 0.02;

// How far either side of the apex the fit reaches: as near as the noise
// allows, so the asymmetry of a tailing top does not pull the vertex. A
// least-squares parabola through the points u = -h..h on a top of height
// H and curvature H / sigma^2 (sigma in points) moves its vertex by
// sigma^2 noise / (H sqrt(sum of u^2)).
std::size_t ApexSpacing(double widthPoints, double noise, double height) {
  const std::size_t most = static_cast<std::size_t>(std::max(1.0, std::round(kMostApexSpacingWidths * widthPoints)));
  if (!(height > 0) || !(noise > 0)) return 1;
  const double sigma = widthPoints / 2.3548;
  const double needed = sigma * sigma * noise / (height * kApexSpreadPoints);  // sqrt(sum of u^2)
  std::size_t h = 1;
  while (h < most) {
    const double d = static_cast<double>(h);
    if (std::sqrt(d * (d + 1) * (2 * d + 1) / 3) >= needed) break;
    ++h;
  }
  return h;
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

}  // namespace

double PeakBaseline::At(double minutes) const {
  const double span = endMinutes - startMinutes;
  double level = span > 0 ? startLevel + (endLevel - startLevel) * (minutes - startMinutes) / span
                          : (startLevel + endLevel) / 2;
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
    // In seconds from the middle point.
    bool positive = true;
    for (std::size_t k = c - h; k <= c + h; ++k) positive = positive && v[k] > 0;
    QuadraticFit fit;
    for (std::size_t k = c - h; k <= c + h; ++k) {
      const double u = (t[k] - t[c]) * 60;
      if (positive) {
        fit.Add(u, std::log(v[k]), v[k] * v[k]);
      } else {
        fit.Add(u, v[k]);
      }
    }
    const auto q = fit.Quadratic();
    if (!q || !((*q)[2] < 0)) return top;
    const double u = std::clamp(-(*q)[1] / (2 * (*q)[2]), (t[c - h] - t[c]) * 60, (t[c + h] - t[c]) * 60);
    const double y = (*q)[0] + ((*q)[1] + (*q)[2] * u) * u;
    top = {t[c] + u / 60, positive ? std::exp(y) : y};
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
  const int width = OddWidth(plan.widthPoints / 2, trace.y.size());
  const std::size_t margin = static_cast<std::size_t>(width / 2);
  const std::size_t from = first > margin ? first - margin : 0;
  const std::size_t to = std::min(trace.y.size() - 1, last + margin);
  const std::vector<double> smoothed = SmoothSavitzkyGolay(trace.y.subspan(from, to - from + 1), width);
  std::vector<double> raw(n), own(n);
  const std::span<const double> t = trace.t.subspan(first, n);
  for (std::size_t k = 0; k < n; ++k) {
    const double base = plan.baseline.At(t[k]);
    raw[k] = trace.y[first + k] - base;
    own[k] = smoothed[first + k - from] - base;
  }
  for (const SkimmedPart& r : plan.riders) {
    for (std::size_t i = std::max(r.first, first); i <= std::min(r.last, last); ++i) {
      raw[i - first] = own[i - first] = r.skim.At(trace.t[i]) - plan.baseline.At(trace.t[i]);
    }
  }
  for (std::size_t k = 0; k + 1 < n; ++k) peak.area += (raw[k] + raw[k + 1]) / 2 * (t[k + 1] - t[k]) * 60;

  const std::size_t near = static_cast<std::size_t>(std::max_element(own.begin(), own.end()) - own.begin());
  const double level = smoothed[first + near - from];
  const std::size_t spacing = ApexSpacing(plan.widthPoints, noise.At(level), own[near]);
  const Top top = FitTop(t, raw, near, spacing);
  peak.apexMinutes = top.minutes;
  peak.height = top.height;
  peak.top = top.height + plan.baseline.At(top.minutes);
  peak.shape = MeasureShape(t, own, near, top.minutes, top.height);
  // The noise next to the peak: at the level of its two ends.
  const double edgeNoise =
      (noise.At(smoothed[first - from]) + noise.At(smoothed[last - from])) / 2;
  peak.signalToNoise = edgeNoise > 0 ? peak.height / (kPeakToPeakPerSigma / 2 * edgeNoise) : 0;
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

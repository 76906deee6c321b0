#pragma once
// Measuring a peak once its boundaries and baseline are placed: on the raw
// points, its area, apex and height; on a light smoothing of them, its
// width and shape; against the noise next to it, its S/N.
#include <cstddef>
#include <span>
#include <vector>

#include "integration/chromatogram_integration.hpp"
#include "integration/noise.hpp"

namespace host::integration {

// The part of a parent's span that a rider skimmed off it holds: there the
// parent's own signal is the rider's skim.
struct SkimmedPart {
  std::size_t first = 0;
  std::size_t last = 0;
  PeakBaseline skim;
};

// A peak's boundaries, baseline and kind, as the integrator placed it.
struct PeakPlan {
  std::size_t first = 0;
  std::size_t last = 0;
  PeakBaseline baseline;
  std::vector<SkimmedPart> riders;
  char startCode = 'B';  // 'B' on the baseline, 'V' at a valley
  char endCode = 'B';
  bool skimmed = false;    // a rider: its baseline is a skim
  bool shoulder = false;   // found by its curvature
  double widthPoints = 0;  // about its width at half height, for its windows
  std::size_t peak = 0;    // the found peak it measures
  std::size_t apex = 0;    // where it was found (a shoulder's greatest bend)
};

struct Trace {
  std::span<const double> t;  // minutes
  std::span<const double> y;  // raw
};

IntegratedPeak MeasurePlan(const Trace& trace, const NoiseByIntensity& noise, const PeakPlan& plan);

// The apex of a peak from its raw points above the baseline `v` near the
// highest smoothed one `near`: the centre of the Gaussian through the
// points up to `spacing` either side (curve_fits/gaussian_fit.hpp), moved
// to the point nearest it and fitted again until it stays. Where points
// are not above 0, the vertex of the parabola of the values themselves.
struct Top {
  double minutes = 0;
  double height = 0;
};
Top FitTop(std::span<const double> t, std::span<const double> v, std::size_t near, std::size_t spacing);

// The widths of a peak's own signal `v` (above its baseline, smoothed) at
// a share of its height, walking out from the point `near` its apex.
PeakShape MeasureShape(std::span<const double> t, std::span<const double> v, std::size_t near, double apexMinutes,
                       double height);

}  // namespace host::integration

#pragma once
// The steps of chromatogram_integration.cpp, each on the raw signal `y`,
// the smoothed one `s` and its curvature `d2`.
#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "integration/chromatogram_integration.hpp"
#include "integration/noise.hpp"

namespace host::integration {

// A local maximum of the smoothed signal: its prominence, the height above
// the higher of the lowest points that part it from a higher maximum or
// the run's end on either side, and that point's intensity (its base).
struct Maximum {
  std::size_t apex = 0;
  double prominence = 0;
  double base = 0;
  std::size_t lowBefore = 0;  // the lowest points on either side
  std::size_t lowAfter = 0;
};

// A peak found on the smoothed signal, and where it ends.
struct FoundPeak {
  std::size_t apex = 0;
  double widthPoints = 0;   // width at half height, in points
  std::size_t halfLow = 0;  // the points where it falls to half height
  std::size_t halfHigh = 0;
  std::size_t lowLimit = 0;  // the valleys (or run ends) it cannot pass
  std::size_t highLimit = 0;
  std::size_t first = 0;  // its boundaries
  std::size_t last = 0;
  bool firstAtValley = false;  // the boundary is the valley: a drop, not the baseline
  bool lastAtValley = false;
  bool shoulder = false;  // found by its curvature, with no maximum of its own
  bool cutLow = false;    // a limit that parts a shoulder from its neighbour
  bool cutHigh = false;
  bool onFlank = false;  // a shoulder no valley parts from its neighbour: parted by a drop, never skimmed
};

// Every local maximum of `s` whose prominence can reach `least` (a flat top
// counts once, at its middle), in order; with 0, every one.
std::vector<Maximum> LocalMaxima(std::span<const double> s, double least = 0);

// The peak's width at half height above the higher of its limits, and
// where it falls to half height (between points, where it crosses).
void MeasureHalfWidth(std::span<const double> s, FoundPeak& p);

// The peaks at these apexes with their limits (the lowest points between
// neighbours) and widths at half height.
std::vector<FoundPeak> PlacePeaks(std::span<const double> s, const std::vector<std::size_t>& apexes);

// The mean of the raw points within `half` of point i, from the running
// sums of the raw signal (`sums[k]`: the sum of the first k points). It
// rings nowhere: at a steep foot the Savitzky-Golay smoothing dips below
// the signal, a mean does not.
inline double MeanAround(std::span<const double> sums, std::size_t i, std::size_t half) {
  const std::size_t from = i > half ? i - half : 0, to = std::min(sums.size() - 2, i + half);
  return (sums[to + 1] - sums[from]) / static_cast<double>(to - from + 1);
}

// Where the smoothed signal has risen again clearly, past a boundary, and
// how long a boundary waits for a new low.
struct Walking {
  const NoiseByIntensity* noise = nullptr;
  double smoothedShare = 1;  // of the raw noise the smoothed signal keeps
  std::size_t patience = 3;  // points (or a peak width, if wider)
};

// Sets each peak's boundaries: its lowest point before `s` rises again
// clearly or stops falling, or its limit.
void FindBoundaries(std::span<const double> s, const Walking& walking, std::vector<FoundPeak>& peaks);

// Adds the shoulders of these peaks: the places on a peak's flanks where
// the curvature of the raw signal `y` (the second derivative of the
// Savitzky-Golay parabola `bend` points wide, and where that finds none on
// a side, of one twice as wide) dips as a peak's apex does, clearly (by
// five deviations of its noise) and away from the peak's own apex. Each is
// cut from its neighbour at the valley of the smoothed signal `s` between
// them, or where there is none (a shoulder on a falling flank, `onFlank`),
// where the parent's bend into its tail has faded to three quarters.
void AddShoulders(std::span<const double> s, std::span<const double> y, int bend, const NoiseByIntensity& noise,
                  double typicalWidth, std::vector<FoundPeak>& peaks);

}  // namespace host::integration

namespace host::integration {

struct PeakPlan;

// The signals the steps below read.
struct Signal {
  std::span<const double> t;      // minutes
  std::span<const double> y;      // raw
  std::span<const double> s;      // smoothed
  std::span<const double> light;  // smoothed lightly, about half as wide: for levels a narrow rider must not lift
  const NoiseByIntensity* noise = nullptr;
  double smoothedShare = 1;      // of the raw noise the smoothed signal keeps
  std::size_t smoothing = 3;     // the smoothing width, points
  std::span<const double> sums;  // the raw signal's running sums
  // The smoothed signal's noise at point i.
  double SmoothedNoise(std::size_t i) const { return smoothedShare * noise->At(s[i]); }
  // The signal's level at point i: the mean of the raw points within an
  // eighth of the smoothing width (wider, a steep front's bend would lift
  // it).
  double Level(std::size_t i) const { return MeanAround(sums, i, std::max<std::size_t>(1, smoothing / 8)); }
};

// A run of neighbouring peaks on one straight baseline, from (t[first],
// startLevel) to (t[last], endLevel); each end on the baseline ('B') or
// at a valley ('V').
struct Piece {
  std::size_t from = 0;  // peaks[from..to]
  std::size_t to = 0;
  std::size_t first = 0;
  std::size_t last = 0;
  double startLevel = 0;
  double endLevel = 0;
  char startCode = 'B';
  char endCode = 'B';
};

// The baselines of the peaks: the groups parted only by valleys (each peak
// with `ownBaseline` set a group of its own, from valley to valley), each
// on the straight line between the background's level at its outer
// boundaries, drawn in to where the signal meets it; then split wherever
// the line would cross the signal by more than the noise. Moves the peaks'
// boundaries to match.
std::vector<Piece> PlaceBaselines(const Signal& g, std::vector<FoundPeak>& peaks, const std::vector<bool>& ownBaseline);

// The peaks of each piece, parted by perpendicular drops, or a rider below
// `skimFraction[k]` of its neighbour's height skimmed off it: on a tail by
// `kind`, on a front by a tangent (or, where `kind` is exponential, by a
// drop).
std::vector<PeakPlan> PlanPeaks(const Signal& g, const std::vector<FoundPeak>& peaks, const std::vector<Piece>& pieces,
                                const std::vector<double>& skimFraction, SkimKind kind);

}  // namespace host::integration

#pragma once
// Integrating a chromatogram into peaks, as a data system does:
//
//  1. Finding: the signal is smoothed (Savitzky-Golay, used for finding
//     only) and its noise measured (noise.hpp). Every local maximum of the
//     smoothed signal whose prominence -- its height above the higher of
//     the lowest points that part it from a higher maximum or the run's
//     end on either side -- reaches the signal-to-noise threshold is a
//     peak; so is no other. Peaks narrower at half height than the
//     minimum width are dropped.
//  2. Boundaries: from each apex outwards along the smoothed signal, to the
//     point where it has stopped falling (no new low for a peak width) --
//     where it meets its baseline -- or to the valley between it and the
//     next peak when it does not reach the baseline before it. Peaks parted
//     only by such valleys share one baseline, and each is cut from the
//     next by a perpendicular drop at their valley.
//  3. Baseline: a straight line from the first boundary of a peak (or group)
//     to its last, through the mean of the raw signal over a stretch just
//     outside each boundary (six peak widths at half height, but not into
//     the neighbouring peaks).
//  4. Measuring, on the raw points: the area above the baseline by the
//     trapezoid rule in intensity x seconds; the apex time from the
//     parabola through the highest point and the points a quarter of a
//     width at half height either side; the abundance the parabola's height
//     above the baseline there.
//
// Signal-to-noise is the pharmacopoeias' ratio 2H/h of the peak's height H
// to the peak-to-peak noise h, which for the white noise the estimate
// measures is taken as six of its standard deviations: S/N = H / (3 sigma).
#include <cstddef>
#include <span>
#include <vector>

namespace host::integration {

// The parameters, with their defaults, ranges and meanings in one table
// (integration_parameters.hpp); made with the defaults.
struct IntegrationSettings {
  IntegrationSettings();

  double signalToNoise;        // the least S/N of a peak
  int smoothingPoints;         // the Savitzky-Golay window (3: none)
  double minimumWidthSeconds;  // the least width at half height
};

struct IntegratedPeak {
  double apexMinutes = 0;
  double area = 0;    // intensity x seconds above the baseline
  double height = 0;  // the apex above the baseline
  double signalToNoise = 0;
  std::size_t first = 0;  // the boundary points
  std::size_t last = 0;
  double startMinutes = 0;
  double endMinutes = 0;
  double baselineAtStart = 0;  // the straight baseline's intensity at the boundaries
  double baselineAtEnd = 0;
};

struct Integration {
  std::vector<IntegratedPeak> peaks;  // in time order
  double noise = 0;                   // the noise's standard deviation
};

// `minutes` ascending (equal times allowed), one per intensity.
Integration IntegrateChromatogram(std::span<const double> minutes, std::span<const double> intensities,
                                  const IntegrationSettings& settings);

}  // namespace host::integration

#pragma once
// Integrating a chromatogram into peaks, as a data system does. The whole
// method, with the papers and pharmacopoeia texts it follows, is written
// out in docs/integration.md; in short:
//
//  1. Widths: the peaks' typical width at half height is measured on a
//     light smoothing first, so every window below follows the peaks'
//     width in time, whatever the sampling rate.
//  2. Smoothing and noise: a Savitzky-Golay smoothing about one width wide
//     (for finding only) and its curvature; the noise as a function of the
//     intensity (noise.hpp).
//  3. Finding: the local maxima whose prominence reaches the S/N threshold
//     against the noise at their base, and the shoulders the curvature
//     shows on their flanks.
//  4. Boundaries: outwards from each apex to where the signal stops
//     falling, or to the valley before the next peak.
//  5. Baselines: peaks parted only by valleys share one straight baseline
//     between the background's level at their outer boundaries; where it
//     would cross the signal by more than the noise, its end moves to the
//     lowest point and the group is split there (baseline to valley).
//  6. Drops and skims: a rider lower than the skim fraction of its parent
//     is skimmed (a tangent, or on a tail an exponential fitted to the
//     parent's tail); other neighbours are parted by a perpendicular drop.
//  7. Measuring, on the raw points: area, apex (a three-point Gaussian fit
//     of the top), height, and the figures of docs/integration.md.
//
// Time-programmed events (IntegrationEvent) change the rules within a time
// range. Input with a time or intensity that is not a finite number, or
// times that fall back, is refused, and no peak is given with a
// non-finite figure.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace host::integration {

enum class SkimKind { Tangent = 0, Exponential = 1 };

// What an event changes while a peak's apex lies within its range.
enum class EventKind {
  Off,             // no peak is found
  SignalToNoise,   // another S/N threshold (value)
  ValleyToValley,  // every peak its own baseline, from valley to valley
  Skim,            // another skim fraction (value; 0: no skimming)
};

struct IntegrationEvent {
  double startMinutes = 0;
  double endMinutes = 0;
  EventKind kind = EventKind::Off;
  double value = 0;
  bool Covers(double minutes) const { return minutes >= startMinutes && minutes <= endMinutes; }
};

// The event kinds as INTEGRATIONEVENT names them ("OFF", "SN", "VALLEY",
// "SKIM"), not case-sensitive; false for another name.
bool EventKindNamed(std::string_view name, EventKind& kind);
const char* EventKindName(EventKind kind);

// The parameters, with their defaults, ranges and meanings in one table
// (integration_parameters.hpp); made with the defaults.
struct IntegrationSettings {
  IntegrationSettings();

  double signalToNoise;                  // the least S/N of a peak
  int smoothingPoints;                   // the Savitzky-Golay window; 0: about the peaks' width
  double minimumWidthSeconds;            // the least width at half height
  double skimFraction;                   // a rider below this share of its parent's height is skimmed
  SkimKind skimKind;                     // how a rider is skimmed (on a front: by a tangent, or a drop)
  std::vector<IntegrationEvent> events;  // in the order they were set; a later one wins
};

// The baseline under a peak: the straight line from (startMinutes,
// startLevel) to (endMinutes, endLevel), and for an exponential skim the
// height above it at the start, falling with the time constant tau.
struct PeakBaseline {
  double startMinutes = 0;
  double startLevel = 0;
  double endMinutes = 1;
  double endLevel = 0;
  double skimHeight = 0;
  double skimTauMinutes = 0;
  double At(double minutes) const;
};

// The figures of a peak's shape, on its own signal above its baseline;
// 0 where it cannot be measured (its signal does not fall to the level
// within its boundaries).
struct PeakShape {
  double widthMinutes = 0;  // full width at half height
  double tailing = 0;       // USP tailing factor at 5 % height
  double asymmetry = 0;     // b/a at 10 % height
};

struct IntegratedPeak {
  double apexMinutes = 0;
  double area = 0;    // intensity x seconds above the baseline
  double height = 0;  // the apex above the baseline
  double top = 0;     // the signal at the apex: the baseline there and the height
  double signalToNoise = 0;
  std::size_t first = 0;  // the boundary points
  std::size_t last = 0;
  double startMinutes = 0;
  double endMinutes = 0;
  double baselineAtStart = 0;  // the baseline's intensity at the boundaries
  double baselineAtEnd = 0;
  PeakBaseline baseline;
  PeakShape shape;
  std::string type;  // "BB", "BV", "VB", "VV" (B: on the baseline, V: at a valley), "T" a skimmed rider
};

struct Integration {
  std::vector<IntegratedPeak> peaks;  // in time order
  double noise = 0;                   // the baseline's noise, as a standard deviation
  int smoothingPoints = 0;            // the smoothing width used
  std::string refusal;                // why the signal cannot be integrated; then no peaks
};

// `minutes` ascending (equal times allowed), one per intensity.
Integration IntegrateChromatogram(std::span<const double> minutes, std::span<const double> intensities,
                                  const IntegrationSettings& settings);

// A peak placed by hand from `startMinutes` to `endMinutes`, on the straight
// baseline between the trace's values there, measured as an integrated one
// (its S/N against the trace's noise); or why it cannot be.
std::variant<IntegratedPeak, std::string> MeasureManualPeak(std::span<const double> minutes,
                                                            std::span<const double> intensities, double startMinutes,
                                                            double endMinutes);

// The plate count 5.54 (tR / W0.5)^2, and the USP resolution of two peaks
// 1.18 (t2 - t1) / (W0.5,1 + W0.5,2); 0 without the widths.
double PlateCount(double apexMinutes, double widthMinutes);
double Resolution(double apex1, double width1, double apex2, double width2);

}  // namespace host::integration

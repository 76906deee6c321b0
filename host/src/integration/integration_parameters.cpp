/*
 * Holds the integrator's parameters as one constant table, from which the defaults, the accepted
 * values and the access to the settings' fields are all taken. Each row pairs its limits with two
 * captureless functions that read and write one field as a double, whatever the field's own type.
 * The setters convert without checking, so a value has to pass Takes before it is given to `set`.
 */
#include "integration/integration_parameters.hpp"

#include <cmath>

#include "integration/chromatogram_integration.hpp"

namespace host::integration {
namespace {

constexpr IntegrationParameter kParameters[] = {
    {"sn", "signal-to-noise threshold", "S/N threshold", "signal-to-noise", 3, 1, 1000, ParameterValues::Any, "",
     "the least S/N of a peak: its prominence over the noise at its base, and its S/N as measured, reach it; raise it "
     "to leave small peaks out",
     [](const IntegrationSettings& s) { return s.signalToNoise; },
     [](IntegrationSettings& s, double v) { s.signalToNoise = v; }},
    {"smoothing", "smoothing width", "smoothing width", "smoothing points", 0, 3, 9999, ParameterValues::OddWholeOrZero,
     "points",
     "how many points the finding parabola spans; 0 follows the peaks: about their typical width at half height, "
     "measured first, so the integration is the same at any sampling rate (3: no smoothing). Wider finds broad, low "
     "peaks in noise, but can merge narrow neighbours",
     [](const IntegrationSettings& s) { return static_cast<double>(s.smoothingPoints); },
     [](IntegrationSettings& s, double v) { s.smoothingPoints = static_cast<int>(v); }},
    {"minwidth", "minimum peak width", "minimum peak width", "minimum width s", 0, 0, 600, ParameterValues::Any,
     "seconds", "the least width at half height; drops spikes one or two scans wide",
     [](const IntegrationSettings& s) { return s.minimumWidthSeconds; },
     [](IntegrationSettings& s, double v) { s.minimumWidthSeconds = v; }},
    {"skim", "skim fraction", "skim fraction", "skim fraction", 0.2, 0, 1, ParameterValues::Any, "",
     "a rider whose height is below this share of its neighbour's is skimmed off it; a higher one is parted by a "
     "perpendicular drop (0: never skim)",
     [](const IntegrationSettings& s) { return s.skimFraction; },
     [](IntegrationSettings& s, double v) { s.skimFraction = v; }},
    {"skimkind", "skim kind", "skim kind", "skim kind", 1, 0, 1, ParameterValues::Whole, "",
     "how a rider on a tail is skimmed: 1 by an exponential fitted to the parent's tail, 0 by a straight tangent; a "
     "rider on a front is skimmed by a tangent",
     [](const IntegrationSettings& s) { return static_cast<double>(s.skimKind); },
     [](IntegrationSettings& s, double v) { s.skimKind = v >= 1 ? SkimKind::Exponential : SkimKind::Tangent; }},
};

}  // namespace

std::span<const IntegrationParameter> IntegrationParameters() { return kParameters; }

// The smoothing row takes 0 though its least is 3, so 0 is let through before the range test. That
// test is written as a negation so that NaN, which fails both comparisons, is refused.
bool Takes(const IntegrationParameter& parameter, double value) {
  if (parameter.values == ParameterValues::OddWholeOrZero && value == 0) return true;
  if (!(value >= parameter.least && value <= parameter.most)) return false;
  switch (parameter.values) {
    case ParameterValues::Any: return true;
    case ParameterValues::OddWholeOrZero:
      // With the smoothing row, 7 passes (remainder 1), 8 fails (remainder 0) and 7.5 fails as not
      // whole.
      return value == 0 || (std::floor(value) == value && std::fmod(value, 2.0) == 1.0);
    case ParameterValues::Whole: return std::floor(value) == value;
  }
  return false;
}

// The numeric fields and `skimKind` have no initialisers of their own, so a field without a row
// here would stay indeterminate; `events` starts empty. The table is constexpr, so settings built
// during static initialisation also find it ready.
IntegrationSettings::IntegrationSettings() {
  for (const IntegrationParameter& parameter : kParameters) parameter.set(*this, parameter.byDefault);
}

}  // namespace host::integration

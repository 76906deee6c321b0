#include "integration/integration_parameters.hpp"

#include <cmath>

#include "integration/chromatogram_integration.hpp"

namespace host::integration {
namespace {

constexpr IntegrationParameter kParameters[] = {
    {"sn", "signal-to-noise threshold", "S/N threshold", "signal-to-noise", 3, 1, 1000, ParameterValues::Any, "",
     "the least prominence of a peak, as S/N; raise it to leave small peaks out",
     [](const IntegrationSettings& s) { return s.signalToNoise; },
     [](IntegrationSettings& s, double v) { s.signalToNoise = v; }},
    {"smoothing", "smoothing width", "smoothing width", "smoothing points", 7, 3, 99, ParameterValues::OddWhole,
     "points",
     "how many points the finding parabola spans (3: no smoothing); wider finds broad, low peaks in noise and keeps "
     "noise from being found, but can merge narrow neighbours. About the number of points across a peak at half "
     "height is a good start",
     [](const IntegrationSettings& s) { return static_cast<double>(s.smoothingPoints); },
     [](IntegrationSettings& s, double v) { s.smoothingPoints = static_cast<int>(v); }},
    {"minwidth", "minimum peak width", "minimum peak width", "minimum width s", 0, 0, 600, ParameterValues::Any,
     "seconds", "the least width at half height; drops spikes one or two scans wide",
     [](const IntegrationSettings& s) { return s.minimumWidthSeconds; },
     [](IntegrationSettings& s, double v) { s.minimumWidthSeconds = v; }},
};

}  // namespace

std::span<const IntegrationParameter> IntegrationParameters() { return kParameters; }

bool Takes(const IntegrationParameter& parameter, double value) {
  if (!(value >= parameter.least && value <= parameter.most)) return false;
  switch (parameter.values) {
    case ParameterValues::Any: return true;
    case ParameterValues::OddWhole: return std::floor(value) == value && std::fmod(value, 2.0) == 1.0;
  }
  return false;
}

IntegrationSettings::IntegrationSettings() {
  for (const IntegrationParameter& parameter : kParameters) parameter.set(*this, parameter.byDefault);
}

}  // namespace host::integration

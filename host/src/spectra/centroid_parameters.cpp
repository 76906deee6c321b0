/*
 * Declares the two centroiding parameters as table rows and builds default settings by running
 * each row's setter.
 */
#include "spectra/centroid_parameters.hpp"

namespace host::spectra {
namespace {

// With sn at 3 and a peak-to-peak noise h of 10, a maximum needs a prominence of 3 * 10 / 2 = 15.
// The fit share's range stops short of 0 and 1.
constexpr CentroidParameter kParameters[] = {
    {"sn", "noise threshold", 3, 0, 1000, false, "",
     "the least prominence of a peak, as S/N = 2H/h: a local maximum whose prominence H is below sn times half the "
     "peak-to-peak noise h (3 noise standard deviations) is noise, not a peak; 0 keeps every local maximum",
     [](const CentroidSettings& s) { return s.signalToNoise; },
     [](CentroidSettings& s, double v) { s.signalToNoise = v; }},
    {"fit", "fitted share", 0.5, 0.05, 0.95, false, "",
     "the points from the apex down to this share of its intensity, on each side, make the peak's Gaussian fit (0.5: "
     "the points above half height)",
     [](const CentroidSettings& s) { return s.fitShare; }, [](CentroidSettings& s, double v) { s.fitShare = v; }},
};

}  // namespace

std::span<const CentroidParameter> CentroidParameters() { return kParameters; }

CentroidSettings::CentroidSettings() {
  // A row whose setter writes the wrong field would leave its own field at 0.
  for (const CentroidParameter& parameter : kParameters) parameter.set(*this, parameter.byDefault);
}

}  // namespace host::spectra

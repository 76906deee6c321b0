/*
 * Declares the deconvolution parameters, shared by the ladder search and the isotope search, and
 * starts settings at their defaults. Values travel as doubles through every row, and the integer
 * fields are converted in their getters and setters.
 */
#include "spectra/deconvolution_parameters.hpp"

namespace host::spectra {
namespace {

// The first three rows must stay first and in this order, since kDeconvolveArguments counts on
// them as the command's positional arguments. Whole rows cast to int, which would cut 4.9 to 4, so
// Takes must refuse fractions before set is called. The least charges of 1 keep the divisions by z
// away from zero. For the charge formula, a mass of 10000 at m/z 1001.007276 gives z = 10000 /
// 1000 = 10. For the floor, 5 with a largest abundance of 2000 drops masses below 100.
constexpr DeconvolutionParameter kParameters[] = {
    {"massLow", "lowest mass", 0, 0, 10000000, false, "Da", "masses below it are not reported",
     [](const DeconvolutionSettings& s) { return s.massLow; },
     [](DeconvolutionSettings& s, double v) { s.massLow = v; }},
    {"massHigh", "highest mass", 200000, 0, 10000000, false, "Da", "masses above it are not reported",
     [](const DeconvolutionSettings& s) { return s.massHigh; },
     [](DeconvolutionSettings& s, double v) { s.massHigh = v; }},
    {"chargeHigh", "highest charge", 100, 1, 500, true, "",
     "the highest charge state a ladder may hold; a molecule of mass M at m/z x is seen up to z = M / (x - 1.007276)",
     [](const DeconvolutionSettings& s) { return static_cast<double>(s.chargeHigh); },
     [](DeconvolutionSettings& s, double v) { s.chargeHigh = static_cast<int>(v); }},
    {"tolerance", "m/z tolerance", 0.2, 0.001, 5, false, "m/z",
     "how far a charge state's centroid may lie from where the ladder's mass puts it: about a quarter of a peak's "
     "width for isotopes that are not resolved",
     [](const DeconvolutionSettings& s) { return s.tolerance; },
     [](DeconvolutionSettings& s, double v) { s.tolerance = v; }},
    {"states", "least charge states", 4, 2, 100, true, "",
     "the consecutive charge states a ladder needs; fewer, and its peaks are taken as ions of low charge",
     [](const DeconvolutionSettings& s) { return static_cast<double>(s.leastStates); },
     [](DeconvolutionSettings& s, double v) { s.leastStates = static_cast<int>(v); }},
    {"floor", "reporting floor", 5, 0, 100, false, "%",
     "masses whose abundance is below this share of the largest mass's are not reported",
     [](const DeconvolutionSettings& s) { return s.floorPercent; },
     [](DeconvolutionSettings& s, double v) { s.floorPercent = v; }},
    {"isotopeTolerance", "isotope tolerance", 0.01, 0.001, 0.2, false, "m/z",
     "how far a resolved isotope may lie from 1.003355 / z above the one before it",
     [](const DeconvolutionSettings& s) { return s.isotopeTolerance; },
     [](DeconvolutionSettings& s, double v) { s.isotopeTolerance = v; }},
    {"isotopeCharge", "highest isotope charge", 3, 1, 10, true, "",
     "the highest charge told from the spacing of resolved isotopes; an ion without isotopes is taken as singly "
     "charged",
     [](const DeconvolutionSettings& s) { return static_cast<double>(s.isotopeChargeHigh); },
     [](DeconvolutionSettings& s, double v) { s.isotopeChargeHigh = static_cast<int>(v); }},
};

}  // namespace

// The span views a table of static storage, so callers may keep it.
std::span<const DeconvolutionParameter> DeconvolutionParameters() { return kParameters; }

DeconvolutionSettings::DeconvolutionSettings() {
  // This also serves DeconvolveCharges when it is called without settings, as its default argument
  // is built here; a changed default in a row therefore changes those results.
  for (const DeconvolutionParameter& parameter : kParameters) parameter.set(*this, parameter.byDefault);
}

}  // namespace host::spectra

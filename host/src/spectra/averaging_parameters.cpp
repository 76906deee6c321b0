/*
 * Holds the table of averaging parameters and fills new settings from it. The defaults live only
 * in the rows: the constructor writes each through its row's setter, over the zeros in the struct.
 */
#include "spectra/averaging_parameters.hpp"

namespace host::spectra {
namespace {

constexpr AveragingParameter kParameters[] = {
    {"tolerance", "centroid tolerance", 10, 0.1, 1000, false, "ppm",
     "centroid spectra: a peak within this many ppm of the m/z of a merged peak so far joins it",
     [](const AveragingSettings& s) { return s.tolerancePpm; },
     [](AveragingSettings& s, double v) { s.tolerancePpm = v; }},
    {"gap", "gap factor", 3, 1.5, 1000, false, "",
     "profile spectra: a step between two points of a spectrum more than this many times the steps on either side of "
     "it is a stretch the spectrum left out (its zeros dropped), which counts as 0, not as the line across it",
     [](const AveragingSettings& s) { return s.gapFactor; }, [](AveragingSettings& s, double v) { s.gapFactor = v; }},
    {"grid", "grid spacing", 0.5, 0.1, 1, false, "",
     "profile spectra: the common m/z grid takes every spectrum's points, but none nearer the one before it than this "
     "share of its own spectrum's point spacing there",
     [](const AveragingSettings& s) { return s.gridShare; }, [](AveragingSettings& s, double v) { s.gridShare = v; }},
};

}  // namespace

std::span<const AveragingParameter> AveragingParameters() { return kParameters; }

AveragingSettings::AveragingSettings() {
  // The setters store what they are given without a range check, so a row's default must itself
  // lie in its range.
  for (const AveragingParameter& parameter : kParameters) parameter.set(*this, parameter.byDefault);
}

}  // namespace host::spectra

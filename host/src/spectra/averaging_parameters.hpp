#pragma once
// The parameters of spectrum averaging (spectrum_averaging.hpp), each
// declared once in the table of averaging_parameters.cpp.
#include <span>

#include "spectra/parameter_table.hpp"

namespace host::spectra {

struct AveragingSettings {
  AveragingSettings();      // every parameter at its default
  double tolerancePpm = 0;  // centroid spectra: how near peaks of the spectra are one peak
  double gapFactor = 0;     // profile spectra: a step this many times the steps beside it is a gap
  double gridShare = 0;     // profile spectra: how dense the common grid is, as a share of the point spacing
};

using AveragingParameter = Parameter<AveragingSettings>;

std::span<const AveragingParameter> AveragingParameters();

}  // namespace host::spectra

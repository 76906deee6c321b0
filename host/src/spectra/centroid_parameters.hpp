#pragma once
// The parameters of centroiding (profile_centroids.hpp), each declared once
// in the table of centroid_parameters.cpp.
#include <span>

#include "spectra/parameter_table.hpp"

namespace host::spectra {

struct CentroidSettings {
  CentroidSettings();  // every parameter at its default
  // The least prominence of a peak as a signal-to-noise ratio, S/N = 2H/h
  // with h six noise standard deviations (docs/processing.md); 0 keeps
  // every local maximum.
  double signalToNoise = 0;
  // The points of a peak at or above this share of its apex intensity make
  // its Gaussian fit.
  double fitShare = 0;
};

using CentroidParameter = Parameter<CentroidSettings>;

std::span<const CentroidParameter> CentroidParameters();

}  // namespace host::spectra

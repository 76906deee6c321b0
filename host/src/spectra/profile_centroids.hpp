#pragma once
// A profile spectrum turned into its peaks (centroids). Every local maximum
// of the intensities is a candidate; it is a peak when it stands clear of
// the noise (its prominence reaches the noise threshold), and its m/z and
// abundance are the centre and height of the Gaussian fitted to its top
// (curve_fits/gaussian_fit.hpp). docs/processing.md gives the method whole,
// with the parameters (centroid_parameters.hpp).
#include <span>
#include <vector>

#include "spectra/centroid_parameters.hpp"

namespace host::spectra {

struct Centroid {
  double mz;
  double abundance;
};

// `mz` ascending, one per intensity; the centroids in ascending m/z. A
// maximum needs a neighbour on each side and an intensity above 0; a flat
// top counts once.
std::vector<Centroid> CentroidProfile(std::span<const double> mz, std::span<const double> intensities,
                                      const CentroidSettings& settings = {});

}  // namespace host::spectra

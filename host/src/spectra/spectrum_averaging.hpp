#pragma once
// Spectra averaged into one: the mean of the spectra of a time range, less
// the mean of those of another (the background), clipped at 0.
//
// Profile spectra are merged on a common m/z grid. Each spectrum is the
// straight line through its points (0 beyond its ends and across a gap,
// where its zeros were left out), so their mean is exactly the mean of the
// lines wherever the grid has a point; the grid takes every spectrum's
// points, thinned where spectra sample the same m/z (a point nearer the one
// before it than a share of its own spectrum's spacing is left out), so it
// is as fine as the finest spectrum and no finer than twice it.
//
// Centroid spectra are merged within a tolerance in ppm: the peaks of all
// the spectra in ascending m/z, each joining the merged peak before it when
// it lies within the tolerance of that peak's m/z (the intensity-weighted
// mean of its members), its abundance the sum of its members' over the
// number of spectra averaged.
//
// docs/processing.md gives the method with its parameters
// (averaging_parameters.hpp). Memory: the spectra given, the grid and the
// result.
#include <span>
#include <vector>

#include "spectra/averaging_parameters.hpp"

namespace host::spectra {

// One spectrum's points: `mz` and `intensities` of one length.
struct SpectrumPoints {
  std::span<const double> mz;
  std::span<const double> intensities;
};

struct AveragedSpectrum {
  std::vector<double> mz;  // ascending
  std::vector<double> intensities;
};

// The mean profile of `spectra` (at least one) less the mean of
// `background` (none: less nothing), clipped at 0, on their common grid.
AveragedSpectrum AverageProfiles(std::span<const SpectrumPoints> spectra, std::span<const SpectrumPoints> background,
                                 const AveragingSettings& settings = {});

// The merged centroids of `spectra` (at least one) less the merged
// centroids of `background` within the tolerance, clipped at 0; the peaks
// left at 0 are dropped.
AveragedSpectrum AverageCentroids(std::span<const SpectrumPoints> spectra, std::span<const SpectrumPoints> background,
                                  const AveragingSettings& settings = {});

}  // namespace host::spectra

#pragma once
// Ions of low charge told by their resolved isotopes: an ion's isotopes lie
// 1.003355 / z apart, so the spacing to the next isotope gives its charge
// z, as in D. M. Horn, R. A. Zubarev and F. W. McLafferty, "Automated
// reduction and interpretation of high resolution electrospray mass
// spectra of large molecules", J. Am. Soc. Mass Spectrom. 11, 320-332
// (2000). The isotopes of one ion are one mass, at its lightest isotope
// (the monoisotopic mass); an ion without isotopes is taken as singly
// charged, M = m/z - 1.007276.
#include <vector>

#include "spectra/centroid_list.hpp"
#include "spectra/deconvolution_parameters.hpp"
#include "spectra/neutral_mass.hpp"

namespace host::spectra {

// The masses of the free centroids of at least `leastAbundance`, most
// abundant first, each with its isotopes (which it takes in `centroids`);
// those outside the settings' mass range are not given.
std::vector<NeutralMass> FindIsotopeSeries(CentroidList& centroids, const DeconvolutionSettings& settings,
                                           double leastAbundance);

}  // namespace host::spectra

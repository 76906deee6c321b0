#pragma once
// Charge-state deconvolution: the neutral masses of a spectrum's centroids.
// Molecules seen in a ladder of charge states (proteins and peptides
// sprayed by electrospray, their isotopes unresolved) are found by their
// ladders (charge_ladders.hpp); the ions left over are read by their
// resolved isotopes, or as singly charged (isotope_series.hpp).
// docs/processing.md gives the method whole, with its parameters
// (deconvolution_parameters.hpp).
#include <span>
#include <vector>

#include "spectra/deconvolution_parameters.hpp"
#include "spectra/neutral_mass.hpp"

namespace host::spectra {

// The masses in ascending mass, each with the summed abundance of its ions
// and its charge range; none below settings.floorPercent of the largest.
// `mz` and `abundance` are the centroids, in any order.
std::vector<NeutralMass> DeconvolveCharges(std::span<const double> mz, std::span<const double> abundance,
                                           const DeconvolutionSettings& settings = {});

}  // namespace host::spectra

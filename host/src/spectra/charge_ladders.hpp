#pragma once
// The charge-state ladders of a spectrum: molecules seen in consecutive
// charge states z, each at m/z = (M + z 1.007276) / z. After Mann, Meng and
// Fenn, "Interpreting mass spectra of multiply charged ions", Anal. Chem.
// 61, 1702-1708 (1989): two neighbouring states give a charge and a mass,
// and the mass is the average of what every state of the ladder gives.
//
// Every centroid, read at every charge whose neighbouring state is there
// too, seeds a ladder; the ladder is walked outwards from the seed, state
// by state, for as long as each state has a centroid within the tolerance,
// and its mass refined from its states. The best ladder (the largest sum
// of its states' abundances) is taken first and takes its centroids; every
// other ladder is then scored on the centroids still free. So the
// harmonics are suppressed: M/2 (the even states of M, read at half their
// charge) has nothing left once M has taken them, and 2M never forms a
// ladder, since every other state it asks for lies between M's. A state
// whose centroid another mass took does not end a ladder, nor count in it.
#include <vector>

#include "spectra/centroid_list.hpp"
#include "spectra/deconvolution_parameters.hpp"
#include "spectra/neutral_mass.hpp"

namespace host::spectra {

// The ladders of at least settings.leastStates states whose masses lie in
// the settings' range, best first, down to settings.floorPercent of the
// best; their centroids are taken in `centroids`.
std::vector<NeutralMass> FindChargeLadders(CentroidList& centroids, const DeconvolutionSettings& settings);

}  // namespace host::spectra

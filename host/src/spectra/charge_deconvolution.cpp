#include "spectra/charge_deconvolution.hpp"

#include <algorithm>

#include "spectra/centroid_list.hpp"
#include "spectra/charge_ladders.hpp"
#include "spectra/isotope_series.hpp"

namespace host::spectra {

std::vector<NeutralMass> DeconvolveCharges(std::span<const double> mz, std::span<const double> abundance,
                                           const DeconvolutionSettings& settings) {
  CentroidList centroids(mz, abundance);
  std::vector<NeutralMass> masses = FindChargeLadders(centroids, settings);
  // The floor of the ions left over: a share of the largest ladder's mass,
  // or without one of the most abundant ion.
  double largest = 0;
  for (const NeutralMass& m : masses) largest = std::max(largest, m.abundance);
  if (largest == 0) {
    for (std::size_t i = 0; i < centroids.size(); ++i) largest = std::max(largest, centroids.abundance(i));
  }
  const double floor = largest * settings.floorPercent / 100;
  for (const NeutralMass& m : FindIsotopeSeries(centroids, settings, floor)) masses.push_back(m);
  // An ion's isotopes may sum past the floor's base: the floor is the
  // largest mass's share, as the docs give it.
  double top = 0;
  for (const NeutralMass& m : masses) top = std::max(top, m.abundance);
  std::erase_if(masses, [&](const NeutralMass& m) { return m.abundance < top * settings.floorPercent / 100; });
  std::sort(masses.begin(), masses.end(), [](const NeutralMass& a, const NeutralMass& b) { return a.mass < b.mass; });
  return masses;
}

}  // namespace host::spectra

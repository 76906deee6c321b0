#include "spectra/isotope_series.hpp"

namespace host::spectra {
namespace {

// The free centroid one isotope step of charge z from centroid `i`
// (upwards for step 1, downwards for -1), or kNone.
std::size_t NextIsotope(const CentroidList& list, std::size_t i, int z, int step, double tolerance) {
  const std::size_t k = list.Nearest(list.mz(i) + step * kIsotopeSpacing / z, tolerance);
  return k != CentroidList::kNone && !list.taken(k) ? k : CentroidList::kNone;
}

}  // namespace

std::vector<NeutralMass> FindIsotopeSeries(CentroidList& centroids, const DeconvolutionSettings& settings,
                                           double leastAbundance) {
  std::vector<NeutralMass> masses;
  const double tolerance = settings.isotopeTolerance;
  for (const std::size_t i : centroids.ByAbundance()) {
    if (centroids.abundance(i) < leastAbundance) break;
    if (centroids.taken(i)) continue;
    // The highest charge whose next isotope is there; 1 without one.
    int z = settings.isotopeChargeHigh;
    while (z > 1 && NextIsotope(centroids, i, z, 1, tolerance) == CentroidList::kNone) --z;
    centroids.Take(i);
    double abundance = centroids.abundance(i);
    std::size_t lightest = i;
    for (const int step : {1, -1}) {
      for (std::size_t k = NextIsotope(centroids, i, z, step, tolerance); k != CentroidList::kNone;
           k = NextIsotope(centroids, k, z, step, tolerance)) {
        centroids.Take(k);
        abundance += centroids.abundance(k);
        if (step < 0) lightest = k;
      }
    }
    const double mass = z * (centroids.mz(lightest) - kProtonMass);
    if (mass >= settings.massLow && mass <= settings.massHigh) masses.push_back({mass, abundance, z, z});
  }
  return masses;
}

}  // namespace host::spectra

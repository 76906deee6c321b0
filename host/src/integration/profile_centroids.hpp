#pragma once
// A profile spectrum turned into its peaks: one per local maximum of the
// intensities, its m/z the vertex of the parabola through the maximum and
// its two neighbours, its abundance the vertex's height.
#include <span>
#include <vector>

namespace host::integration {

struct Centroid {
  double mz;
  double abundance;
};

// `mz` ascending, one per intensity. A maximum needs a neighbour on each
// side and an intensity above 0; a flat top counts once, at its middle.
std::vector<Centroid> CentroidProfile(std::span<const double> mz, std::span<const double> intensities);

}  // namespace host::integration

#pragma once
// The steps of chromatogram_integration.cpp, each on the raw signal `y`
// and the smoothed one `s`.
#include <cstddef>
#include <span>
#include <vector>

namespace host::integration {

// A peak found on the smoothed signal, and where it ends.
struct FoundPeak {
  std::size_t apex = 0;
  double widthPoints = 0;      // width at half height, in points
  std::size_t halfLow = 0;     // the points where it falls to half height
  std::size_t halfHigh = 0;
  std::size_t lowLimit = 0;    // the valleys (or run ends) it cannot pass
  std::size_t highLimit = 0;
  std::size_t first = 0;       // its boundaries
  std::size_t last = 0;
  bool firstAtValley = false;  // the boundary is the valley: a drop, not the baseline
  bool lastAtValley = false;
};

// The local maxima of `s` whose prominence is at least `least`, in order.
std::vector<std::size_t> ProminentMaxima(std::span<const double> s, double least);

// The peaks at these apexes with their limits (the lowest points between
// neighbours) and widths at half height.
std::vector<FoundPeak> PlacePeaks(std::span<const double> s, const std::vector<std::size_t>& apexes);

// Sets each peak's boundaries: where `s` stops falling for `patience`
// points (or a peak width, if wider), or its limit.
void FindBoundaries(std::span<const double> s, double noise, std::size_t patience, std::vector<FoundPeak>& peaks);

}  // namespace host::integration

#pragma once
// The Gaussian through a peak's points: the least-squares parabola through
// the logarithms of the intensities (a Gaussian's logarithm is a parabola),
// weighted by the squared intensities, then once more by the squares of
// the first fit's values, as H. Guo, "A simple algorithm for fitting a
// Gaussian function", IEEE Signal Processing Magazine 28(5), 134-137
// (2011), gives it. The weights undo the logarithm's stretching of the low
// points' noise, so the fit leans on the top. On a Gaussian without noise
// it is exact, where a parabola through the intensities themselves is not.
#include <optional>
#include <span>

namespace host::curve_fits {

struct GaussianPeak {
  double centre;
  double height;
  double sigma;  // standard deviation, in the positions' unit
};

// The Gaussian through (x[i], y[i]) for i in [first, last], x ascending;
// points whose intensity is not above 0 take no part. Nothing when fewer
// than 3 points take part or the fit opens upwards (no peak). The centre is
// held within x[first]..x[last].
std::optional<GaussianPeak> FitGaussian(std::span<const double> x, std::span<const double> y, std::size_t first,
                                        std::size_t last);

}  // namespace host::curve_fits

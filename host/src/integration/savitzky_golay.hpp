#pragma once
// Savitzky-Golay filters of the quadratic through the `width` points centred
// on each point (A. Savitzky, M. J. E. Golay, Anal. Chem. 36 (1964) 1627):
// its value there (smoothing) and its second derivative (curvature). Near
// the ends, where that window does not fit, the widest centred window that
// fits is used, so the first and last points stay as they are. Each costs a
// few operations a point whatever the width: the window's sums are carried
// from one point to the next, so a window of a thousand points costs what a
// window of seven does.
#include <span>
#include <vector>

namespace host::integration {

// `width` is odd and at least 3; a width of 3 leaves the signal as it is.
std::vector<double> SmoothSavitzkyGolay(std::span<const double> signal, int width);

// The quadratic's second derivative at each point, in intensity per point
// squared; 0 at the first and last point.
std::vector<double> SecondDerivativeSavitzkyGolay(std::span<const double> signal, int width);

// How much of white noise's standard deviation the smoothing leaves (the
// square root of the sum of its squared weights): 0.58 for 7 points.
double SmoothedNoiseShare(int width);

// The same for the second derivative: the standard deviation of the
// curvature white noise of deviation 1 gives.
double SecondDerivativeNoiseShare(int width);

// The odd width, at least 3, nearest to `points`, and no wider than a
// signal of `size` points holds.
int OddWidth(double points, std::size_t size);

}  // namespace host::integration

#pragma once
// Savitzky-Golay smoothing: each point replaced by the value at its place
// of the least-squares parabola through the `width` points centred on it.
// Near the ends, where that window does not fit, the widest centred window
// that fits is used (so the first and last points stay as they are).
#include <span>
#include <vector>

namespace host::integration {

// `width` is odd and at least 3; a width of 3 leaves the signal as it is.
std::vector<double> SmoothSavitzkyGolay(std::span<const double> signal, int width);

// How much of white noise's standard deviation the smoothing leaves (the
// square root of the sum of its squared weights): 0.58 for 7 points.
double SmoothedNoiseShare(int width);

}  // namespace host::integration

#pragma once
// The noise of a signal, as the standard deviation of white noise that
// would give its point-to-point differences: 1.4826 times their median
// absolute deviation, over the square root of 2 (a difference of two
// noisy points has twice the variance of one). Peaks and a drifting
// baseline move few differences, so the median is not led by them.
#include <span>

namespace host::integration {

// 0 for a signal of fewer than 3 points or one that never changes. Where
// most differences are alike (a signal counted in whole numbers, mostly
// zero), the median deviation is 0; the mean absolute deviation, scaled
// to the same standard deviation, stands in for it.
double EstimateNoise(std::span<const double> signal);

}  // namespace host::integration

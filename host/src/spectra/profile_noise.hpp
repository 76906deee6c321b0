#pragma once
// The noise of a profile spectrum: the standard deviation of the white
// noise that would give its point-to-point differences where the profile
// is noise. A difference of two noisy points has twice the variance of one
// and a mean of 0, so the noise is 1.4826 times the median of the
// differences' magnitudes, over the square root of 2.
//
// Only the stretches that are noise count: the profile is taken in blocks
// of 32 points, and a block counts when it is rough, with at least 5 local
// maxima (white noise has one every 3 points; a peak sampled with 5 or more
// points across its top has one). So a profile that holds only its peaks'
// points (zero-filled or cut around its peaks by the instrument) has no
// noise, and none of its peaks is taken for noise; and the peaks of a noisy
// profile do not raise its noise.
#include <span>

namespace host::spectra {

// 0 for a profile without a rough block. Where most differences counted
// are 0 (counts, mostly zero), the median is 0 and the mean magnitude,
// scaled to the same standard deviation, stands in for it.
double ProfileNoise(std::span<const double> intensities);

}  // namespace host::spectra

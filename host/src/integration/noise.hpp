#pragma once
// The noise of a chromatogram.
//
// EstimateNoise gives one figure for a whole signal: the standard deviation
// of white noise that would give its point-to-point differences, 1.4826
// times their median absolute deviation over the square root of 2 (a
// difference of two noisy points has twice the variance of one).
//
// NoiseByIntensity gives the noise as a function of the intensity, for
// detectors whose noise grows with the signal (a mass spectrometer's ion
// counts, whose noise near a large apex is ten times the baseline's): the
// points are sorted by their smoothed intensity into bands of at least a
// few dozen points (even in the logarithm of the intensity above the
// baseline), each band's noise is the robust deviation (1.4826 times the
// median absolute deviation) of what a light smoothing leaves of its raw
// points, and the noise is made never to fall as the intensity rises by
// pooling the bands that would (isotonic regression, weighted by points).
#include <array>
#include <span>
#include <vector>

namespace host::integration {

// 0 for a signal of fewer than 3 points or one that never changes. Where
// most differences are alike (a signal counted in whole numbers, mostly
// zero), the median deviation is 0; the mean absolute deviation, scaled
// to the same standard deviation, stands in for it.
double EstimateNoise(std::span<const double> signal);

class NoiseByIntensity {
 public:
  NoiseByIntensity() = default;
  // `level` is each point's smoothed intensity; `residual` each raw point
  // less a light smoothing, which keeps `keptVariance` of white noise's
  // variance (1 less the smoothing's centre weight).
  NoiseByIntensity(std::span<const double> level, std::span<const double> residual, double keptVariance);

  // The standard deviation of the noise at this intensity.
  double At(double intensity) const;
  static constexpr std::size_t kBands = 64;
  // The same noise, `factor` times as large.
  NoiseByIntensity Scaled(double factor) const {
    NoiseByIntensity scaled = *this;
    for (double& s : scaled.sigma_) s *= factor;
    return scaled;
  }
  // At the lowest intensities: the baseline's noise.
  double Least() const { return sigma_.empty() ? 0 : sigma_.front(); }

 private:
  std::size_t Band(double intensity) const;
  double low_ = 0;
  double unit_ = 1;
  double step_ = 0;
  std::array<double, kBands> upper_{};  // each band's upper bound
  std::vector<double> sigma_;           // by intensity band, from the lowest
};

}  // namespace host::integration

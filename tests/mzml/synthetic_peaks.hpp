#pragma once
// Chromatograms made in the tests, their truth known: Gaussian and
// exponentially modified Gaussian (EMG) peaks on a background, with white
// noise (of a fixed deviation, or one that grows with the signal). The
// truth of each figure is computed here on the peak's own formula, by
// bisection on a fine grid, independently of the integrator.
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

namespace synthetic {

// The EMG of unit area: a Gaussian (mu, sigma) convolved with an
// exponential decay of time constant tau (0: the Gaussian alone), in seconds
// (E. Grushka, Anal. Chem. 44 (1972) 1733).
inline double UnitEmg(double t, double mu, double sigma, double tau) {
  if (tau <= 0) return std::exp(-0.5 * std::pow((t - mu) / sigma, 2)) / (sigma * std::sqrt(2 * std::numbers::pi));
  const double l = 1 / tau;
  return 0.5 * l * std::exp(0.5 * l * (2 * mu + l * sigma * sigma - 2 * t)) *
         std::erfc((mu + l * sigma * sigma - t) / (std::sqrt(2.0) * sigma));
}

// A peak: its Gaussian's centre, deviation and its tail's time constant
// (seconds), and its apex height.
struct Peak {
  double centre = 0;
  double sigma = 1;
  double tau = 0;
  double height = 1;

  // The apex, found on a grid of a thousandth of a second.
  double ApexSeconds() const {
    double best = centre, top = 0;
    for (double t = centre - sigma; t <= centre + 3 * sigma + 3 * tau; t += 1e-3) {
      const double v = UnitEmg(t, centre, sigma, tau);
      if (v > top) {
        top = v;
        best = t;
      }
    }
    return best;
  }
  // The factor from the unit EMG to this height, found once.
  double Scale() const {
    if (scale_ <= 0) scale_ = height / UnitEmg(ApexSeconds(), centre, sigma, tau);
    return scale_;
  }
  double At(double seconds) const { return Scale() * UnitEmg(seconds, centre, sigma, tau); }
  double Area() const { return Scale(); }  // intensity x seconds

  // Where the peak stands at `share` of its height, before and after its
  // apex (seconds), by bisection.
  double Crossing(double share, int side) const {
    const double apex = ApexSeconds(), level = share * height;
    double inner = apex, outer = apex + side * (10 * sigma + 20 * tau);
    for (int i = 0; i < 200; ++i) {
      const double mid = (inner + outer) / 2;
      (At(mid) > level ? inner : outer) = mid;
    }
    return (inner + outer) / 2;
  }
  double WidthSeconds(double share) const { return Crossing(share, +1) - Crossing(share, -1); }
  // USP tailing W0.05 / 2f, and the asymmetry b/a at 10 % height.
  double Tailing() const { return WidthSeconds(0.05) / (2 * (ApexSeconds() - Crossing(0.05, -1))); }
  double Asymmetry() const {
    const double apex = ApexSeconds();
    return (Crossing(0.10, +1) - apex) / (apex - Crossing(0.10, -1));
  }

  mutable double scale_ = 0;  // found on first use; left out where a peak is made
};

struct Trace {
  std::vector<double> minutes, intensities;
};

// Points every `step` seconds from 0 to `end`: the background, the peaks,
// and white noise of deviation `noise(level)` at the noise-free level
// (none where it gives 0).
inline Trace Sample(double step, double end, const std::vector<Peak>& peaks,
                    const std::function<double(double seconds)>& background,
                    const std::function<double(double level)>& noise, unsigned seed) {
  std::mt19937 random(seed);
  std::normal_distribution<double> white(0, 1);
  Trace trace;
  const auto count = static_cast<std::size_t>(std::floor(end / step)) + 1;
  trace.minutes.reserve(count);
  trace.intensities.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) * step;
    double level = background(t);
    for (const Peak& p : peaks) level += p.At(t);
    const double deviation = noise(level);
    trace.minutes.push_back(t / 60);
    trace.intensities.push_back(level + (deviation > 0 ? deviation * white(random) : 0));
  }
  return trace;
}

inline std::function<double(double)> Flat(double level) {
  return [level](double) { return level; };
}
inline std::function<double(double)> White(double deviation) {
  return [deviation](double) { return deviation; };
}

}  // namespace synthetic

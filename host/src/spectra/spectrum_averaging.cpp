#include "spectra/spectrum_averaging.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace host::spectra {
namespace {

// A spectrum's points in ascending m/z (a copy only when they are not).
class Ascending {
 public:
  explicit Ascending(const SpectrumPoints& points) : points_(points) {
    if (std::is_sorted(points.mz.begin(), points.mz.end())) return;
    std::vector<std::size_t> order(points.mz.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return points.mz[a] < points.mz[b]; });
    for (const std::size_t i : order) {
      mz_.push_back(points.mz[i]);
      intensities_.push_back(points.intensities[i]);
    }
    points_ = {mz_, intensities_};
  }
  Ascending(const Ascending&) = delete;
  Ascending& operator=(const Ascending&) = delete;
  const SpectrumPoints& points() const { return points_; }

 private:
  SpectrumPoints points_;
  std::vector<double> mz_, intensities_;
};

std::vector<SpectrumPoints> SortedAll(std::span<const SpectrumPoints> spectra,
                                      std::vector<std::unique_ptr<Ascending>>& keep) {
  std::vector<SpectrumPoints> sorted;
  for (const SpectrumPoints& s : spectra) {
    keep.push_back(std::make_unique<Ascending>(s));
    sorted.push_back(keep.back()->points());
  }
  return sorted;
}

// Whether the step from point i to i + 1 is a gap: more than `factor`
// times the step on either side of it (where there is one).
bool IsGap(std::span<const double> mz, std::size_t i, double factor) {
  const double step = mz[i + 1] - mz[i];
  double beside = std::numeric_limits<double>::infinity();
  if (i > 0) beside = std::min(beside, mz[i] - mz[i - 1]);
  if (i + 2 < mz.size()) beside = std::min(beside, mz[i + 2] - mz[i + 1]);
  return std::isfinite(beside) && step > factor * beside;
}

// The spacing of point i of a spectrum: the smaller of its steps to its
// neighbours that are not gaps; 0 where it has none.
double Spacing(std::span<const double> mz, std::size_t i, double factor) {
  double spacing = std::numeric_limits<double>::infinity();
  if (i > 0 && !IsGap(mz, i - 1, factor)) spacing = std::min(spacing, mz[i] - mz[i - 1]);
  if (i + 1 < mz.size() && !IsGap(mz, i, factor)) spacing = std::min(spacing, mz[i + 1] - mz[i]);
  return std::isfinite(spacing) ? spacing : 0;
}

// The common grid of all the spectra's points, thinned.
std::vector<double> CommonGrid(std::span<const SpectrumPoints> spectra, const AveragingSettings& settings) {
  struct Point {
    double mz, spacing;
  };
  std::vector<Point> all;
  std::size_t total = 0;
  for (const SpectrumPoints& s : spectra) total += s.mz.size();
  all.reserve(total);
  for (const SpectrumPoints& s : spectra) {
    for (std::size_t i = 0; i < s.mz.size(); ++i) all.push_back({s.mz[i], Spacing(s.mz, i, settings.gapFactor)});
  }
  std::sort(all.begin(), all.end(), [](const Point& a, const Point& b) { return a.mz < b.mz; });
  std::vector<double> grid;
  for (const Point& p : all) {
    if (!grid.empty() && (p.mz == grid.back() || p.mz - grid.back() < settings.gridShare * p.spacing)) continue;
    grid.push_back(p.mz);
  }
  return grid;
}

// What a mean less a mean leaves of equal parts, by the rounding of the
// sums, is 0: anything within this share of the parts summed.
constexpr double kRounding = 1e-9;

// Adds `weight` times the spectrum's line at each grid point to `sums`
// (and its size to `sizes`): 0 beyond its ends and within its gaps.
void AddOnGrid(const SpectrumPoints& s, std::span<const double> grid, double weight, double gapFactor,
               std::vector<double>& sums, std::vector<double>& sizes) {
  const std::span<const double> mz = s.mz;
  if (mz.empty()) return;
  std::size_t i = 0;  // mz[i] <= x < mz[i + 1] as x rises
  for (std::size_t g = 0; g < grid.size(); ++g) {
    const double x = grid[g];
    if (x < mz.front() || x > mz.back()) continue;
    while (i + 1 < mz.size() && mz[i + 1] <= x) ++i;
    double value = s.intensities[i];
    if (x != mz[i]) {
      if (IsGap(mz, i, gapFactor)) continue;
      const double share = (x - mz[i]) / (mz[i + 1] - mz[i]);
      value += share * (s.intensities[i + 1] - s.intensities[i]);
    }
    sums[g] += weight * value;
    sizes[g] += std::fabs(weight * value);
  }
}

}  // namespace

AveragedSpectrum AverageProfiles(std::span<const SpectrumPoints> spectra, std::span<const SpectrumPoints> background,
                                 const AveragingSettings& settings) {
  std::vector<std::unique_ptr<Ascending>> keep;
  const std::vector<SpectrumPoints> signal = SortedAll(spectra, keep);
  const std::vector<SpectrumPoints> less = SortedAll(background, keep);
  std::vector<SpectrumPoints> every = signal;
  every.insert(every.end(), less.begin(), less.end());
  AveragedSpectrum averaged;
  averaged.mz = CommonGrid(every, settings);
  averaged.intensities.assign(averaged.mz.size(), 0.0);
  std::vector<double> sizes(averaged.mz.size(), 0.0);
  for (const SpectrumPoints& s : signal) {
    AddOnGrid(s, averaged.mz, 1.0 / static_cast<double>(signal.size()), settings.gapFactor, averaged.intensities,
              sizes);
  }
  for (const SpectrumPoints& s : less) {
    AddOnGrid(s, averaged.mz, -1.0 / static_cast<double>(less.size()), settings.gapFactor, averaged.intensities, sizes);
  }
  for (std::size_t g = 0; g < sizes.size(); ++g) {
    if (averaged.intensities[g] <= kRounding * sizes[g]) averaged.intensities[g] = 0;
  }
  return averaged;
}

AveragedSpectrum AverageCentroids(std::span<const SpectrumPoints> spectra, std::span<const SpectrumPoints> background,
                                  const AveragingSettings& settings) {
  // Every peak, with the share of the mean it adds: 1/N of a signal
  // spectrum's, -1/M of a background spectrum's.
  struct Peak {
    double mz, intensity, weight;
  };
  std::vector<Peak> peaks;
  const auto add = [&](std::span<const SpectrumPoints> set, double weight) {
    for (const SpectrumPoints& s : set) {
      for (std::size_t i = 0; i < s.mz.size(); ++i) peaks.push_back({s.mz[i], s.intensities[i], weight});
    }
  };
  add(spectra, 1.0 / static_cast<double>(spectra.size()));
  if (!background.empty()) add(background, -1.0 / static_cast<double>(background.size()));
  std::stable_sort(peaks.begin(), peaks.end(), [](const Peak& a, const Peak& b) { return a.mz < b.mz; });

  // The merged peak being gathered: its m/z is its spectra's peaks' m/z
  // weighted by their intensities (the background's only while it has no
  // other), its value its share of the mean.
  AveragedSpectrum averaged;
  double weighted = 0, weights = 0, plain = 0, value = 0, size = 0;
  std::size_t members = 0;
  const auto mean = [&] { return weights > 0 ? weighted / weights : plain / static_cast<double>(members); };
  const auto close = [&] {
    if (members > 0 && value > kRounding * size) {
      averaged.mz.push_back(mean());
      averaged.intensities.push_back(value);
    }
    weighted = weights = plain = value = size = 0;
    members = 0;
  };
  for (const Peak& p : peaks) {
    if (members > 0 && std::fabs(p.mz - mean()) > settings.tolerancePpm * 1e-6 * mean()) close();
    if (p.weight > 0) {
      weighted += std::max(p.intensity, 0.0) * p.mz;
      weights += std::max(p.intensity, 0.0);
    }
    plain += p.mz;
    value += p.weight * p.intensity;
    size += std::fabs(p.weight * p.intensity);
    ++members;
  }
  close();
  return averaged;
}

}  // namespace host::spectra

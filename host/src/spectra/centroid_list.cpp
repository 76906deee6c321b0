/*
 * Keeps a spectrum's centroids in parallel arrays sorted by m/z, so that a look-up can use binary
 * search. An index names the same centroid in all three arrays and stays valid for the list's
 * life, as only the taken flags change after construction.
 */
#include "spectra/centroid_list.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace host::spectra {

CentroidList::CentroidList(std::span<const double> mz, std::span<const double> abundance) {
  const std::size_t n = std::min(mz.size(), abundance.size());
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < n; ++i) {
    // A NaN abundance fails this test too, and a NaN m/z would break the ordering that the sort
    // and the search rely on.
    if (abundance[i] > 0 && std::isfinite(mz[i])) order.push_back(i);
  }
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return mz[a] < mz[b]; });
  for (const std::size_t i : order) {
    mz_.push_back(mz[i]);
    abundance_.push_back(abundance[i]);
  }
  taken_.assign(mz_.size(), false);
}

std::size_t CentroidList::Nearest(double mz, double tolerance) const {
  const auto above = std::lower_bound(mz_.begin(), mz_.end(), mz);
  std::size_t best = kNone;
  double distance = tolerance;
  if (above != mz_.end() && *above - mz <= distance) {
    best = static_cast<std::size_t>(above - mz_.begin());
    distance = *above - mz;
  }
  // Only the two neighbours of mz can be nearest. With centroids at 500.0 and 500.3, 500.2 within
  // 0.5 first finds 500.3 at 0.1, and 500.0 at 0.2 then fails; an exact tie goes to the lower.
  if (above != mz_.begin() && mz - *std::prev(above) <= distance) {
    best = static_cast<std::size_t>(std::prev(above) - mz_.begin());
  }
  return best;
}

std::vector<std::size_t> CentroidList::ByAbundance() const {
  std::vector<std::size_t> order(mz_.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return abundance_[a] > abundance_[b]; });
  return order;
}

}  // namespace host::spectra

#pragma once
// A spectrum's centroids as deconvolution reads them: in ascending m/z,
// each with its abundance and whether a mass has already taken it, and the
// look-up of the centroid nearest an m/z.
#include <cstddef>
#include <span>
#include <vector>

namespace host::spectra {

class CentroidList {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // Centroids in any order; those whose abundance is not above 0 are left out.
  CentroidList(std::span<const double> mz, std::span<const double> abundance);

  std::size_t size() const { return mz_.size(); }
  double mz(std::size_t i) const { return mz_[i]; }
  double abundance(std::size_t i) const { return abundance_[i]; }
  bool taken(std::size_t i) const { return taken_[i]; }
  void Take(std::size_t i) { taken_[i] = true; }
  // The centroid nearest `mz` within `tolerance` (taken or not), or kNone.
  std::size_t Nearest(double mz, double tolerance) const;
  // The centroids' indices, most abundant first.
  std::vector<std::size_t> ByAbundance() const;

 private:
  std::vector<double> mz_;
  std::vector<double> abundance_;
  std::vector<bool> taken_;
};

}  // namespace host::spectra

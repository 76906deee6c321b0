#pragma once
// The two values of a chromatogram peak the results file uses, read out of
// the host's chromatogram.
#include <cstddef>
#include <optional>

#include "hostapi/objects.hpp"

namespace quillet::resultsfile {

struct PeakValues {
  double timeMinutes;
  double area;
};

// The peaks of one chromatogram: its count asked once (a chromatogram does
// not change while a command runs), each peak read when it is asked for.
class PeakList {
 public:
  explicit PeakList(const hostapi::CDataObject& chromatogram)
      : chromatogram_(chromatogram), count_(chromatogram.GetPeakCount()) {}

  std::size_t count() const { return count_; }
  // Both read the same chromatogram.
  bool SameAs(const PeakList& other) const { return &chromatogram_ == &other.chromatogram_; }

  // Peak `number` (from 1), or nothing when the chromatogram has no such
  // peak. Numbers past its list are never asked of the host.
  std::optional<PeakValues> Read(std::size_t number) const;

 private:
  const hostapi::CDataObject& chromatogram_;
  std::size_t count_;
};

}  // namespace quillet::resultsfile

#pragma once
// The two values of a chromatogram peak the results file uses.
#include <cstddef>
#include <optional>

#include "hostapi/objects.hpp"

namespace quillet::resultsfile {

struct PeakValues {
  double timeMinutes;
  double area;
};

// Peak `number` (from 1) of `chromatogram`, or nothing when the chromatogram
// has no such peak. Numbers past its list are never asked of the host.
std::optional<PeakValues> ReadPeak(const hostapi::CDataObject& chromatogram, std::size_t number);

}  // namespace quillet::resultsfile

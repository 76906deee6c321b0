#pragma once
#include <cstdint>

namespace quillet {

// What a printed report holds and how its graphics pages are laid out.
struct ReportOptions {
  std::int32_t orientation = 2;  // 1 portrait, 2 landscape
  std::int32_t resultsForEachPeak = 0;
  std::int32_t textReport = 0;
  std::int32_t parameters = 0;
  std::int32_t lcChromatogram = 0;
  std::int32_t msChromatogram = 0;
  std::int32_t singlePage = 0;
  double minutesPerPage = 30.0;
  double startTime = 0.0;

  bool operator==(const ReportOptions&) const = default;
};

}  // namespace quillet

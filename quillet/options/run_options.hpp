#pragma once
#include <cstdint>
#include <string>

namespace quillet {

// Options that steer the host's LC/MS processing macros. Flags hold 0 or 1.
struct RunOptions {
  std::int32_t useLcAndMs = 0;
  std::int32_t rtWindowRelative = 1;
  double rtWindow = 1.0;
  std::int32_t alignChromatograms = 0;
  double ionAbundancePercent = 20.0;
  std::int32_t averageAtHalfHeight = 1;
  std::int32_t runDeconvolution = 0;
  std::int32_t textReportToScreen = 0;
  std::int32_t smoothMsChromatogram = 0;
  std::int32_t runSorvex = 0;
  std::string sorvexFile;
  std::int32_t filteredRawData = 1;
};

}  // namespace quillet

#pragma once
#include <cstdint>
#include <string>

#include "options/fixed_text.hpp"
#include "server/variant.hpp"

namespace quillet {

// The Sorvex data-set file: a string the record owns, or in the older-host
// variant a fixed field of 260 bytes (at most 259 characters).
inline constexpr std::size_t kOlderSorvexFileSize = 260;
using SorvexFileText = variant::Select<std::string, FixedText<kOlderSorvexFileSize>>;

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
  SorvexFileText sorvexFile;
  std::int32_t filteredRawData = 1;
};

}  // namespace quillet

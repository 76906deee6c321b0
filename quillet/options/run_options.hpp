#pragma once
#include <cstdint>
#include <string>

#include "options/fixed_text.hpp"
#include "server/variant.hpp"

namespace quillet {

// Options that steer the host's LC/MS processing macros. Flags hold 0 or 1.
// Both builds' layouts are declared, so that a test built once can read the
// record of either plug-in; each build uses its own (RunOptions).
template <bool OlderHost>
struct RunOptionsLayout {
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
  // The Sorvex data-set file: a string the record owns, or in the older-host
  // variant a fixed field of 260 bytes (at most 259 characters).
  typename variant::PolicyFor<OlderHost>::SorvexFileText sorvexFile;
  std::int32_t filteredRawData = 1;

  bool operator==(const RunOptionsLayout&) const = default;
};

using RunOptions = RunOptionsLayout<variant::kOlderHost>;

}  // namespace quillet

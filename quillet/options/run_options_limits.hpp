#pragma once
// The ranges of the run options, shared by the command and the dialog.
#include <cstdint>

#include "options/option_limits.hpp"

namespace quillet {

inline constexpr double kRelativeRtWindowMax = 99.0;    // percent
inline constexpr double kAbsoluteRtWindowMax = 1000.0;  // minutes
inline constexpr double kIonAbundanceMax = 99.0;        // percent

// The retention-time window limited by its mode: 0 to 99 percent when
// relative, 0 to 1000 minutes when absolute.
inline double LimitRtWindow(double window, std::int32_t relative) {
  return LimitTo(window, 0.0, relative != 0 ? kRelativeRtWindowMax : kAbsoluteRtWindowMax);
}

inline double LimitIonAbundance(double percent) { return LimitTo(percent, 0.0, kIonAbundanceMax); }

}  // namespace quillet

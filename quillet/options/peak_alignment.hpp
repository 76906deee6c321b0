#pragma once

namespace quillet {

// Alignment and stretch pairs, in minutes. A negative stretch peak is not set.
struct PeakAlignment {
  double alignMsPeak = 0.0;
  double alignLcPeak = 0.0;
  double alignRtWindow = 0.2;
  double stretchMsPeak = -1.0;
  double stretchLcPeak = -1.0;
  double stretchRtWindow = 0.2;

  bool operator==(const PeakAlignment&) const = default;
};

}  // namespace quillet

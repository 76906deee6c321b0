#include "peaks/closest_peak.hpp"

namespace quillet {

hostapi::Status FindClosestPeak(const hostapi::CDataObject& chromatogram, double timeMs, std::uint32_t& number) {
  // The count may be 65535: the walk's counter is wider than the count, so
  // that stepping past the last peak ends the walk instead of wrapping.
  const std::uint32_t count = chromatogram.GetPeakCount();
  hostapi::PeakRecord peak{};
  double previousTime = 0.0;
  for (std::uint32_t i = 1; i <= count; ++i) {
    if (const hostapi::Status status = chromatogram.GetPeak(static_cast<std::uint16_t>(i), &peak);
        status != hostapi::kOk)
      return status;
    const double time = hostapi::PeakPosition(peak);
    if (time > timeMs) {
      if (i == 1) {
        number = 1;
      } else {
        number = (timeMs - previousTime < time - timeMs) ? i - 1 : i;
      }
      return hostapi::kOk;
    }
    previousTime = time;
  }
  number = count;
  return hostapi::kOk;
}

}  // namespace quillet

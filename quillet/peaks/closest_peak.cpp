#include "peaks/closest_peak.hpp"

namespace quillet {

namespace {

// The nearer of peak `later` (the first later than `timeMs`, at
// `laterTime`) and the one before it (at `earlierTime`); a tie takes the later.
std::uint32_t Nearer(std::uint32_t later, double earlierTime, double laterTime, double timeMs) {
  if (later == 1) return 1;
  return (timeMs - earlierTime < laterTime - timeMs) ? later - 1 : later;
}

// Reads the retention time of peak `i`.
hostapi::Status TimeOf(const hostapi::CDataObject& chromatogram, std::uint32_t i, double& time) {
  hostapi::PeakRecord peak{};
  const hostapi::Status status = chromatogram.GetPeak(static_cast<std::uint16_t>(i), &peak);
  if (status == hostapi::kOk) time = hostapi::PeakPosition(peak);
  return status;
}

}  // namespace

hostapi::Status WalkToClosestPeak(const hostapi::CDataObject& chromatogram, double timeMs, std::uint32_t& number) {
  // The count may be 65535: the walk's counter is wider than the count, so
  // that stepping past the last peak ends the walk instead of wrapping.
  const std::uint32_t count = chromatogram.GetPeakCount();
  double previousTime = 0.0;
  for (std::uint32_t i = 1; i <= count; ++i) {
    double time = 0.0;
    if (const hostapi::Status status = TimeOf(chromatogram, i, time); status != hostapi::kOk) return status;
    if (time > timeMs) {
      number = Nearer(i, previousTime, time, timeMs);
      return hostapi::kOk;
    }
    previousTime = time;
  }
  number = count;
  return hostapi::kOk;
}

hostapi::Status FindClosestPeak(const hostapi::CDataObject& chromatogram, double timeMs, std::uint32_t& number) {
  const std::uint32_t count = chromatogram.GetPeakCount();
  // Peaks up to `low` are not later than the time, peaks from `high` on are
  // (0 and count + 1 stand for the ends). The times read on each side must
  // keep their order, or the table is not ascending and the walk decides.
  std::uint32_t low = 0, high = count + 1;
  double lowTime = 0.0, highTime = 0.0;
  while (high - low > 1) {
    const std::uint32_t middle = low + (high - low) / 2;
    double time = 0.0;
    if (const hostapi::Status status = TimeOf(chromatogram, middle, time); status != hostapi::kOk) return status;
    const bool later = time > timeMs;
    if ((later && high <= count && time > highTime) || (!later && low > 0 && time < lowTime)) {
      return WalkToClosestPeak(chromatogram, timeMs, number);
    }
    (later ? high : low) = middle;
    (later ? highTime : lowTime) = time;
  }
  number = high > count ? count : Nearer(high, lowTime, highTime, timeMs);
  return hostapi::kOk;
}

}  // namespace quillet

#include <cmath>
#include <cstring>

#include "host/objects.hpp"

namespace host {

namespace {
// Rounds to the nearest whole number, halves away from zero, limited to the
// 32-bit range so that an absurd value cannot overflow the position field.
std::int32_t RoundedPosition(double value) {
  if (std::isnan(value)) return 0;
  const double r = std::round(value);
  if (r >= 2147483647.0) return 2147483647;
  if (r <= -2147483648.0) return -2147483647 - 1;
  return static_cast<std::int32_t>(r);
}
}  // namespace

hostapi::PeakRecord ChromatogramPeak(double retentionMinutes, double area, double abundance) {
  hostapi::PeakRecord record{};
  hostapi::SetPeakPosition(record, RoundedPosition(retentionMinutes * 60000.0));
  hostapi::SetPeakArea(record, area);
  hostapi::SetPeakAbundance(record, abundance);
  return record;
}

hostapi::PeakRecord SpectrumPeak(double mz, double abundance, double area) {
  hostapi::PeakRecord record{};
  hostapi::SetPeakPosition(record, RoundedPosition(mz * 20.0));
  hostapi::SetPeakArea(record, area);
  hostapi::SetPeakAbundance(record, abundance);
  return record;
}

}  // namespace host

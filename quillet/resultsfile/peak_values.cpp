/*
 * Converts one host peak record to minutes and area, or gives nothing if the host's read fails.
 */
#include "resultsfile/peak_values.hpp"

#include <cstdint>

namespace quillet::resultsfile {
namespace {
constexpr double kMillisecondsPerMinute = 60000.0;
}

std::optional<PeakValues> ReadPeak(const hostapi::CDataObject& chromatogram, std::size_t number) {
  // Must precede the 16-bit cast below, which would turn 65537 into peak 1.
  if (number == 0 || number > chromatogram.GetPeakCount()) return std::nullopt;
  hostapi::PeakRecord record{};
  if (chromatogram.GetPeak(static_cast<std::uint16_t>(number), &record) != hostapi::kOk) return std::nullopt;
  // A position of 90000 becomes 1.5 minutes.
  return PeakValues{hostapi::PeakPosition(record) / kMillisecondsPerMinute, hostapi::PeakArea(record)};
}

}  // namespace quillet::resultsfile

#include "resultsfile/peak_values.hpp"

#include <cstdint>

namespace quillet::resultsfile {
namespace {
constexpr double kMillisecondsPerMinute = 60000.0;
}

std::optional<PeakValues> PeakList::Read(std::size_t number) const {
  if (number == 0 || number > count_) return std::nullopt;
  // Only the two fields read are cleared, so a host that answers kOk without
  // filling them gives zeros, never stale stack bytes.
  hostapi::PeakRecord record;
  hostapi::SetPeakPosition(record, 0);
  hostapi::SetPeakArea(record, 0.0);
  if (chromatogram_.GetPeak(static_cast<std::uint16_t>(number), &record) != hostapi::kOk) return std::nullopt;
  return PeakValues{hostapi::PeakPosition(record) / kMillisecondsPerMinute, hostapi::PeakArea(record)};
}

}  // namespace quillet::resultsfile

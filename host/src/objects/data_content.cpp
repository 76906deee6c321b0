/*
 * Gives out a data set's peaks, numbered from 1, and sets its description; a null description is
 * stored as empty text.
 */
#include <limits>

#include "host/objects.hpp"
#include "host/status.hpp"

namespace host {

std::uint16_t DataContent::GetPeakCount() const {
  constexpr std::size_t kMax = std::numeric_limits<std::uint16_t>::max();
  // Capped at 65535 instead of wrapping round; GetPeak refuses the peaks beyond that.
  return static_cast<std::uint16_t>(set_.peaks.size() < kMax ? set_.peaks.size() : kMax);
}

hostapi::Status DataContent::GetPeak(std::uint16_t number, hostapi::PeakRecord* record) const {
  if (record == nullptr || number == 0 || number > GetPeakCount()) return kBadArgument;
  *record = set_.peaks[number - 1u];
  return hostapi::kOk;
}

void DataContent::SetDescription(const char* text) { set_.description = text != nullptr ? text : ""; }

}  // namespace host

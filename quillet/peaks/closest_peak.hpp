#pragma once
// The peak of a chromatogram nearest to a retention time.
#include <cstdint>

#include "hostapi/objects.hpp"

namespace quillet {

// Walks the peaks from the first up to the first one later than `timeMs`;
// the nearer of it and the one before wins, a tie goes to the later one.
// Before the first peak gives 1, after the last gives the last. The
// chromatogram must have at least one peak. Gives the status of a failed
// peak fetch, with `number` unchanged.
hostapi::Status FindClosestPeak(const hostapi::CDataObject& chromatogram, double timeMs, std::uint32_t& number);

}  // namespace quillet

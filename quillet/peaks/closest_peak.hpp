#pragma once
// The peak of a chromatogram nearest to a retention time.
#include <cstdint>

#include "hostapi/objects.hpp"

namespace quillet {

// The answer of the walk below, found by bisection over the peaks' retention
// times, which the host hands over in ascending order (equal times allowed):
// the first peak later than `timeMs` and the one before it, the nearer of the
// two winning and a tie going to the later one. Before the first peak gives
// 1, after the last gives the last. A table that the bisection sees out of
// order is walked instead. The chromatogram must have at least one peak.
// Gives the status of a failed peak fetch, with `number` unchanged.
hostapi::Status FindClosestPeak(const hostapi::CDataObject& chromatogram, double timeMs, std::uint32_t& number);

// Walks the peaks from the first up to the first one later than `timeMs`
// and decides as above; its answer holds for peaks in any order, at the
// cost of reading every peak before the one it stops at.
hostapi::Status WalkToClosestPeak(const hostapi::CDataObject& chromatogram, double timeMs, std::uint32_t& number);

}  // namespace quillet

#pragma once
// Where a result goes on the plot, in the plot's logical units, and the
// 32-bit arithmetic the drawing paths share.
#include <cstdint>
#include <optional>

#include "hostapi/label_draw.hpp"
#include "results/result_records.hpp"

namespace quillet::drawing {

struct LogicalPoint {
  std::int32_t x;
  std::int32_t y;
};

// The logical point of `result`, or nothing when its time or abundance lies
// outside the request's visible ranges.
std::optional<LogicalPoint> VisiblePosition(const RetResult& result, const hostapi::LabelDrawRequest& request);

// The low 32 bits of a wider number (two's complement), without undefined
// conversions.
inline std::int32_t Low32(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }
// The low 16 bits, as an unsigned and as a signed number.
inline std::int32_t Low16Unsigned(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint64_t>(v) & 0xFFFFu); }
inline std::int32_t Low16Signed(std::int64_t v) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(v & 0xFFFF)); }

// The alignment that keeps a label of half width `half` at horizontal
// position `x` inside [left, right]: bottom-left near the left edge,
// bottom-right near the right edge, bottom-centre otherwise.
UINT EdgeAwareAlignment(std::int64_t x, std::int64_t half, std::int64_t left, std::int64_t right);

}  // namespace quillet::drawing

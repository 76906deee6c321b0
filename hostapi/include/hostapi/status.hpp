#pragma once
#include <cstdint>

namespace hostapi {
// Every handler and host operation answers with a 16-bit status; 0 is success.
using Status = std::uint16_t;
inline constexpr Status kOk = 0;
}  // namespace hostapi

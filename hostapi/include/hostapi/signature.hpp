#pragma once
// Parameter codes, packed signatures and the handler forms.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "hostapi/objects.hpp"
#include "hostapi/server.hpp"
#include "hostapi/status.hpp"

namespace hostapi {

inline constexpr std::uint8_t kParamNumber = 0;
inline constexpr std::uint8_t kParamString = 1;
inline constexpr std::uint8_t kParamVarName = 254;
inline constexpr std::uint8_t kParamEnd = 255;
// Any other code is a host type id.

// The most codes a packed signature holds; a command with more parameters
// is registered with a signature array.
inline constexpr std::size_t kPackedCodes = 4;

// Up to four codes, the first in the lowest byte; 255 follows the last one
// when there are fewer than four, and the bytes above it are 0. Codes past
// the fourth do not fit and are not packed.
constexpr std::uint32_t PackSignature(std::span<const std::uint8_t> codes) {
  std::uint32_t word = 0;
  unsigned shift = 0;
  for (std::size_t i = 0; i < codes.size() && i < kPackedCodes; ++i, shift += 8)
    word |= static_cast<std::uint32_t>(codes[i]) << shift;
  if (shift < 32) word |= static_cast<std::uint32_t>(kParamEnd) << shift;
  return word;
}
constexpr std::uint32_t PackSignature(std::initializer_list<std::uint8_t> codes) {
  return PackSignature(std::span<const std::uint8_t>(codes.begin(), codes.size()));
}

// Decodes a packed word into codes; gives the number of parameters (0 to 4).
inline int UnpackSignature(std::uint32_t word, std::uint8_t codes[4]) {
  int n = 0;
  for (; n < 4; ++n) {
    const auto c = static_cast<std::uint8_t>((word >> (8 * n)) & 0xFFu);
    if (c == kParamEnd) break;
    codes[n] = c;
  }
  return n;
}

// `args` holds one entry per declared parameter; null where the macro gave none.
using CommandHandler = Status (*)(CCpClient* client, OBJ_BASECLASS** const args);
// `args[0]` is the object the method is called on; the new value goes to `*result`.
using MethodHandler = Status (*)(CCpClient* client, OBJ_BASECLASS** const args, OBJ_BASECLASS** result);
// The operator entry of a registered object type. `a` and `b` are
// pointer-sized: some operators pass addresses in them.
using OperatorEntry = Status (*)(OBJ_BASECLASS* object, std::uint16_t operatorCode, std::intptr_t a,
                                 std::intptr_t b, CCpClient* client);

}  // namespace hostapi

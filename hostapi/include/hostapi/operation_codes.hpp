#pragma once
// The codes and data the command processor's operations take (its table is
// hostapi/processor.hpp).
#include <cstdint>

namespace hostapi {

// Codes of the object-operation call.
inline constexpr int kOpRelease = 0;    // release `object`
inline constexpr int kOpAttach = 6;     // attach object `a` to `object`
inline constexpr int kOpDetach = 7;     // detach object `a` from `object`
inline constexpr int kOpEnumerate = 8;  // `a`: index (16-bit), `b`: OBJ_BASECLASS** receiving the object there, null past the last

// The value-object factory's creation mode for values the host owns.
inline constexpr int kValueObjectMode = 12;
// Data of an ARRAY made by the factory: `count` 64-bit floats.
struct ArrayValues {
  const double* values;
  std::uint32_t count;
};

inline constexpr int kVariableTextSize = 260;

}  // namespace hostapi

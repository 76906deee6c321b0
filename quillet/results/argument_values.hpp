#pragma once
// How the result commands turn their number arguments into stored values.
#include <cstdint>
#include <optional>

namespace quillet {

// A result's abundance: above 2147483647 gives 2147483647, below 0 gives 0,
// otherwise the value plus 0.5 cut towards zero. NaN gives 0.
double ResultAbundance(double value);

// An item's abundance: the value plus 0.5 cut towards zero. A value whose
// sum lies outside the 32-bit range is pinned to the nearer end
// (INT32_MIN or INT32_MAX); NaN gives 0.
std::int32_t ItemAbundance(double value);

// A charge: a value from 0 to 2147483647 gives its whole number, any other
// value (NaN included) 0.
std::int32_t Charge(double value);

// A result or item number: its whole number when the value is above 0 and
// at most 2147483647 (the whole number may then still be 0, as for 0.5);
// nothing for any other value, NaN included.
std::optional<std::int32_t> WholeNumber(double value);

}  // namespace quillet

#pragma once
// Reading decimal numbers as the nearest double. std::from_chars calls a
// value "out of range" both when it is too large for a double and when it is
// too small; only the first is. A value too small for the smallest subnormal
// rounds to zero, with its sign, as every other decimal rounds to its
// nearest double.
#include <charconv>

namespace host::numbers {

// As std::from_chars with std::chars_format::general, except that a value
// that underflows reads as +0 or -0 and is no error.
std::from_chars_result FromCharsNearest(const char* first, const char* last, double& value) noexcept;

}  // namespace host::numbers

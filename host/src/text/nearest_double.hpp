#pragma once
// Reading decimal numbers as the nearest double. std::from_chars calls a
// value "out of range" both when it is too large for a double and when it is
// too small; only the first is. A value too small for the smallest subnormal
// rounds to zero, with its sign, as every other decimal rounds to its
// nearest double.
#include <charconv>
#include <system_error>

namespace host {

// What FromCharsNearest makes of a `result` of std::from_chars that is out of
// range.
std::from_chars_result NearestOutOfRange(const char* first, std::from_chars_result result, double& value) noexcept;

// As std::from_chars with std::chars_format::general, except that a value
// that underflows reads as +0 or -0 and is no error. Inline, since data files
// hold millions of numbers and almost none is out of range.
inline std::from_chars_result FromCharsNearest(const char* first, const char* last, double& value) noexcept {
  const std::from_chars_result result = std::from_chars(first, last, value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) [[unlikely]] return NearestOutOfRange(first, result, value);
  return result;
}

}  // namespace host

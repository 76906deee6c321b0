#include "text/number_format.hpp"

#include <charconv>
#include <cmath>

namespace host {

namespace {
// Whole numbers up to this magnitude are written out in full: a count or a
// height of 1000000 reads better than 1e+06. Every whole number up to it is
// exact in a double, so no digit written is made up.
constexpr double kLargestWrittenInFull = 1e15;
}  // namespace

std::string FormatNumber(double value) {
  if (value == 0) value = 0;  // no "-0"
  char buffer[32];
  const bool whole = std::fabs(value) <= kLargestWrittenInFull && value == std::trunc(value);
  const auto result = whole ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                            : std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace host

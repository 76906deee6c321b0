/*
 * Formats a double through a stack buffer; the shortest form needs at most 24 characters.
 */
#include "macro/number_format.hpp"

#include <charconv>

namespace host::macro {

std::string FormatNumber(double value) {
  if (value == 0) value = 0;  // no "-0"
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace host::macro

#include "text/nearest_double.hpp"

#include <system_error>

namespace host {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal order of magnitude of the number spelled in [first, last)
// (from_chars has already read it as a whole): negative when its first
// significant digit stands after the decimal point once the exponent is
// applied. The exponent is taken with saturation, so no spelling overflows.
long long Magnitude(const char* first, const char* last) {
  const char* p = first;
  if (p != last && (*p == '-' || *p == '+')) ++p;
  long long leading = 0;  // position of the first significant digit
  bool seenSignificant = false;
  bool afterPoint = false;
  long long digitsBeforePoint = 0;
  long long zerosAfterPoint = 0;
  for (; p != last && (IsDigit(*p) || *p == '.'); ++p) {
    if (*p == '.') {
      afterPoint = true;
      continue;
    }
    if (!seenSignificant && *p == '0') {
      if (afterPoint) ++zerosAfterPoint;
      continue;
    }
    if (!seenSignificant) seenSignificant = true;
    if (!afterPoint) ++digitsBeforePoint;
  }
  leading = digitsBeforePoint > 0 ? digitsBeforePoint - 1 : -(zerosAfterPoint + 1);
  long long exponent = 0;
  if (p != last && (*p == 'e' || *p == 'E')) {
    ++p;
    bool negative = false;
    if (p != last && (*p == '-' || *p == '+')) negative = *p++ == '-';
    constexpr long long kSaturated = 1'000'000'000;
    for (; p != last && IsDigit(*p); ++p) {
      if (exponent < kSaturated) exponent = exponent * 10 + (*p - '0');
    }
    if (negative) exponent = -exponent;
  }
  return leading + exponent;
}

}  // namespace

std::from_chars_result NearestOutOfRange(const char* first, std::from_chars_result result, double& value) noexcept {
  if (Magnitude(first, result.ptr) < 0) {
    const bool negative = first != result.ptr && *first == '-';
    value = negative ? -0.0 : 0.0;
    result.ec = std::errc();
  }
  return result;
}

}  // namespace host

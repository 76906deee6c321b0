#include "options/simple_number.hpp"

#include <cstdint>
#include <limits>

namespace quillet {
namespace {

constexpr std::int32_t kWholeLimit = std::numeric_limits<std::int32_t>::max();
// Nine fraction digits: 10^9 is the largest power of ten a 32-bit scale holds.
constexpr int kFractionDigits = 9;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

double ParseSimpleNumber(std::string_view text) {
  std::size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) at = 1;

  std::int32_t whole = 0;
  for (; at < text.size() && IsDigit(text[at]); ++at) {
    const std::int32_t digit = text[at] - '0';
    whole = whole > (kWholeLimit - digit) / 10 ? kWholeLimit : whole * 10 + digit;
  }

  if (at < text.size()) ++at;  // the decimal point, or whatever stands there

  std::int32_t fraction = 0;
  std::int32_t scale = 1;
  for (int digits = 0; at < text.size() && IsDigit(text[at]); ++at, ++digits) {
    if (digits >= kFractionDigits) continue;
    fraction = fraction * 10 + (text[at] - '0');
    scale *= 10;
  }

  const double result = whole + static_cast<double>(fraction) / scale;
  return negative && result != 0.0 ? -result : result;
}

}  // namespace quillet

#include "options/dialog_numbers.hpp"

#include <cmath>
#include <cstdio>
#include <vector>

#include "options/simple_number.hpp"
#include "server/variant.hpp"

namespace quillet {

std::string FormatDecimals(double value, int decimals) {
  if (value == 0.0) value = 0.0;  // never "-0.00"
  char small[64];
  const int needed = std::snprintf(small, sizeof small, "%.*lf", decimals, value);
  if (needed < 0) return {};
  // needed leaves out the terminating zero, so 64 or more means the text was cut; a value like
  // 1e300 takes the second pass with an exact buffer.
  if (static_cast<std::size_t>(needed) < sizeof small) return small;
  std::vector<char> large(static_cast<std::size_t>(needed) + 1);
  std::snprintf(large.data(), large.size(), "%.*lf", decimals, value);
  return large.data();
}

std::optional<double> ScanLeadingNumber(const std::string& text) {
  double value = 0.0;
  // sscanf gives 0 for text that is no number and EOF for an empty one; both differ from 1.
  if (std::sscanf(text.c_str(), "%lf", &value) != 1 || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<double> ReadBoxNumber(const std::string& text) {
  if constexpr (variant::Policy::kBoxesReadAsSimpleNumbers) {
    return ParseSimpleNumber(text);
  } else {
    return ScanLeadingNumber(text);
  }
}

}  // namespace quillet

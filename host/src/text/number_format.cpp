#include "text/number_format.hpp"

#include <charconv>
#include <cmath>

#include "text/nearest_double.hpp"

namespace host {

namespace {
// Whole numbers up to this magnitude are written out in full: a count or a
// height of 1000000 reads better than 1e+06. Every whole number up to it is
// exact in a double, so no digit written is made up.
constexpr double kLargestWrittenInFull = 1e15;
// What a person takes in of a measured number; more digits are noise to
// the reader of a message.
constexpr int kShownDigits = 6;
// Enough digits to tell any two doubles apart.
constexpr int kAllDigits = 17;

// `value` rounded to `digits` significant digits (a finite value).
double Rounded(double value, int digits) {
  char buffer[40];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, digits - 1);
  double rounded = value;
  FromCharsNearest(buffer, written.ptr, rounded);
  return rounded;
}

int Side(double value, double other) { return (value > other) - (value < other); }
}  // namespace

std::string FormatNumber(double value) {
  if (value == 0) value = 0;  // no "-0"
  char buffer[32];
  const bool whole = std::fabs(value) <= kLargestWrittenInFull && value == std::trunc(value);
  const auto result = whole ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                            : std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string ShownNumber(double value) {
  if (!std::isfinite(value)) return FormatNumber(value);
  return FormatNumber(Rounded(value, kShownDigits));
}

std::string ShownNumber(double value, double other) {
  if (!std::isfinite(value) || std::isnan(other)) return ShownNumber(value);
  for (int digits = kShownDigits; digits < kAllDigits; ++digits) {
    const double rounded = Rounded(value, digits);
    if (Side(rounded, other) == Side(value, other)) return FormatNumber(rounded);
  }
  return FormatNumber(value);
}

}  // namespace host

// The functions of numbers: ABS, ROUND, INT, SQRT, EXP, LOG, LOG10, MIN,
// MAX, and ARRAY (n zeros).
#include <charconv>
#include <cmath>
#include <string>

#include "macro/functions.hpp"
#include "text/number_format.hpp"

namespace host::macro {
namespace {

constexpr double kMostDecimals = 15;

// `position` counts arguments from 0, and `bound` completes the sentence, as in "expected a number
// above 0, found -3".
FunctionResult NeedsAbove(std::size_t position, const char* bound, double found) {
  return FunctionResult::Failed(ArgumentError(position, std::string("expected a number ") + bound + ", found " +
                                                            FormatNumber(found)));
}

}  // namespace

// The shortest digits that read back as `value` are rounded, not its exact
// binary expansion.
double RoundHalfAway(double value, int decimals) {
  char buffer[64];
  // Scientific form puts one digit before the point, so the digits and the exponent can be read
  // apart: 2.345 gives "2.345e+00", digits "2345" and exponent 0.
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
  const bool negative = text.front() == '-';
  const std::size_t e = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e)) {
    if (c >= '0' && c <= '9') digits += c;
  }
  int exponent = 0;
  // std::from_chars takes a minus sign but no plus, so a '+' is stepped over first.
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
  // Digit k of `digits` stands for 10^(exponent - k); those down to
  // 10^-decimals stay.
  const long keep = static_cast<long>(exponent) + decimals + 1;
  // `keep` is how many leading digits survive. With 2 decimals 2.345 keeps 3 of its 4, "234", and
  // the 5 after them makes it "235", read back as 235e-2. With no digit to drop, the value is
  // returned untouched.
  if (keep >= static_cast<long>(digits.size())) return value;
  // The first digit lies at least two places below the last one kept, too small to round up. The
  // product is a zero with the sign of `value`.
  if (keep < 0) return 0 * value;
  std::string kept = digits.substr(0, static_cast<std::size_t>(keep));
  if (digits[static_cast<std::size_t>(keep)] >= '5') {
    std::size_t i = kept.size();
    while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
    // The carry ran through every kept digit, or none was kept: 9.96 to 1 decimal goes from "99"
    // to "00" to "100", so 10, and 0.5 to 0 decimals becomes "1".
    if (i == 0) kept.insert(kept.begin(), '1');
    else ++kept[i - 1];
  }
  // Nothing kept and nothing carried, as for 0.4 to 0 decimals; the text still needs a digit to be
  // read as a number.
  if (kept.empty()) kept = "0";
  const std::string scaled = (negative ? "-" : "") + kept + "e" + std::to_string(-decimals);
  double out = 0;
  std::from_chars(scaled.data(), scaled.data() + scaled.size(), out);
  return out;
}

FunctionResult Abs(std::span<const FunctionArgument> args) { return FunctionResult::OfNumber(std::fabs(args[0].number)); }

FunctionResult Round(std::span<const FunctionArgument> args) {
  FunctionResult error;
  // The number of decimals is optional and 0 when left out. It must pass this check before the
  // cast to int below.
  if (args.size() > 1 && !WholeInRange(args, 1, 0, kMostDecimals, error)) return error;
  const int decimals = args.size() > 1 ? static_cast<int>(args[1].number) : 0;
  return FunctionResult::OfNumber(RoundHalfAway(args[0].number, decimals));
}

// Cuts toward zero, so -2.7 gives -2, not -3.
FunctionResult Int(std::span<const FunctionArgument> args) { return FunctionResult::OfNumber(std::trunc(args[0].number)); }

FunctionResult Sqrt(std::span<const FunctionArgument> args) {
  if (args[0].number < 0) return NeedsAbove(0, "from 0 up", args[0].number);
  return FunctionResult::OfNumber(std::sqrt(args[0].number));
}

FunctionResult Exp(std::span<const FunctionArgument> args) { return FunctionResult::OfNumber(std::exp(args[0].number)); }

FunctionResult Log(std::span<const FunctionArgument> args) {
  // Zero is refused too, since its logarithm would be minus infinity.
  if (args[0].number <= 0) return NeedsAbove(0, "above 0", args[0].number);
  return FunctionResult::OfNumber(std::log(args[0].number));
}

FunctionResult Log10(std::span<const FunctionArgument> args) {
  if (args[0].number <= 0) return NeedsAbove(0, "above 0", args[0].number);
  return FunctionResult::OfNumber(std::log10(args[0].number));
}

// Reads the first argument unasked, so there must be at least one.
FunctionResult Min(std::span<const FunctionArgument> args) {
  double least = args[0].number;
  for (const FunctionArgument& a : args) least = a.number < least ? a.number : least;
  return FunctionResult::OfNumber(least);
}

FunctionResult Max(std::span<const FunctionArgument> args) {
  double most = args[0].number;
  for (const FunctionArgument& a : args) most = a.number > most ? a.number : most;
  return FunctionResult::OfNumber(most);
}

// Hands back just the checked element count, marked by its kind; no array is made here. `result`
// also receives the error when the count is refused.
FunctionResult ZeroArray(std::span<const FunctionArgument> args) {
  FunctionResult result;
  if (!WholeInRange(args, 0, 0, kLargestArray, result)) return result;
  result.kind = FunctionResult::Kind::ZeroArray;
  result.number = args[0].number;
  return result;
}

}  // namespace host::macro

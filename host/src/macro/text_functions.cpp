// The functions of texts: STR$, FORMAT$, VAL, LEFT$, RIGHT$, MID$, INSTR,
// UPPER$, LOWER$, TRIM$, CHR$, and LEN (of a text or an array). Texts are bytes: positions and counts are
// bytes, and a cut may fall inside a UTF-8 character.
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "macro/functions.hpp"
#include "text/number_format.hpp"
#include "text/nearest_double.hpp"

namespace host::macro {
namespace {

constexpr double kMostDecimals = 15;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trimmed(std::string_view t) {
  while (!t.empty() && IsBlank(t.front())) t.remove_prefix(1);
  while (!t.empty() && IsBlank(t.back())) t.remove_suffix(1);
  return t;
}

// A count argument (a whole number from 0 up) as a byte count; a count
// past any text's length is the whole text.
std::size_t Count(double n) {
  return n >= static_cast<double>(std::numeric_limits<std::size_t>::max() / 2) ? std::numeric_limits<std::size_t>::max() / 2
                                                                                 : static_cast<std::size_t>(n);
}

std::string Quoted(std::string_view t) {
  constexpr std::size_t kShown = 40;
  return "\"" + std::string(t.substr(0, kShown)) + (t.size() > kShown ? "...\"" : "\"");
}

}  // namespace

FunctionResult Str(std::span<const FunctionArgument> args) { return FunctionResult::OfText(FormatNumber(args[0].number)); }

FunctionResult Format(std::span<const FunctionArgument> args) {
  FunctionResult error;
  if (!WholeInRange(args, 1, 0, kMostDecimals, error)) return error;
  // Fixed notation of the largest double needs 309 digits before the point.
  char buffer[400];
  // Rounded as ROUND rounds, so FORMAT$(2.5, 0) is 3 and FORMAT$(2.675, 2)
  // is 2.68; the digits of the rounded number are then exact. A number
  // rounded to zero has no minus sign, as PRINT writes it.
  const int decimals = static_cast<int>(args[1].number);
  const double value = RoundHalfAway(args[0].number, decimals);
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, value == 0 ? 0.0 : value, std::chars_format::fixed, decimals);
  return FunctionResult::OfText(std::string(buffer, written.ptr));
}

FunctionResult Val(std::span<const FunctionArgument> args) {
  std::string_view t = Trimmed(args[0].text);
  const auto fail = [&](const char* what = "is not a number") {
    return FunctionResult::Failed(ArgumentError(0, "the text " + Quoted(args[0].text) + " " + what));
  };
  // A sign, then digits as the macro writes a number: no "inf", "nan" or
  // hexadecimal, which std::from_chars would take.
  std::string_view digits = t;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  if (digits.empty() || !((digits.front() >= '0' && digits.front() <= '9') || digits.front() == '.')) {
    return fail();
  }
  if (digits.find_first_not_of("0123456789.eE+-") != std::string_view::npos) return fail();
  double value = 0;
  const auto [end, ec] = FromCharsNearest(digits.data(), digits.data() + digits.size(), value);
  if (ec == std::errc::result_out_of_range) return fail("is too large for a number");
  if (ec != std::errc() || end != digits.data() + digits.size()) return fail();
  return FunctionResult::OfNumber(t.front() == '-' ? -value : value);
}

FunctionResult Left(std::span<const FunctionArgument> args) {
  FunctionResult error;
  if (!WholeInRange(args, 1, 0, kNoLimit, error)) return error;
  return FunctionResult::OfText(std::string(args[0].text.substr(0, Count(args[1].number))));
}

FunctionResult Right(std::span<const FunctionArgument> args) {
  FunctionResult error;
  if (!WholeInRange(args, 1, 0, kNoLimit, error)) return error;
  const std::string_view t = args[0].text;
  const std::size_t n = std::min(Count(args[1].number), t.size());
  return FunctionResult::OfText(std::string(t.substr(t.size() - n)));
}

FunctionResult Mid(std::span<const FunctionArgument> args) {
  FunctionResult error;
  if (!WholeInRange(args, 1, 1, kNoLimit, error)) return error;
  if (args.size() > 2 && !WholeInRange(args, 2, 0, kNoLimit, error)) return error;
  const std::string_view t = args[0].text;
  const std::size_t start = Count(args[1].number) - 1;
  if (start >= t.size()) return FunctionResult::OfText("");
  const std::size_t n = args.size() > 2 ? Count(args[2].number) : t.size();
  return FunctionResult::OfText(std::string(t.substr(start, n)));
}

FunctionResult InStr(std::span<const FunctionArgument> args) {
  const std::size_t at = args[0].text.find(args[1].text);
  return FunctionResult::OfNumber(at == std::string_view::npos ? 0 : static_cast<double>(at + 1));
}

FunctionResult Upper(std::span<const FunctionArgument> args) {
  std::string t(args[0].text);
  for (char& c : t) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  return FunctionResult::OfText(std::move(t));
}

FunctionResult Lower(std::span<const FunctionArgument> args) {
  std::string t(args[0].text);
  for (char& c : t) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return FunctionResult::OfText(std::move(t));
}

FunctionResult Trim(std::span<const FunctionArgument> args) {
  return FunctionResult::OfText(std::string(Trimmed(args[0].text)));
}

FunctionResult Chr(std::span<const FunctionArgument> args) {
  FunctionResult error;
  if (!WholeInRange(args, 0, 1, 127, error)) return error;
  return FunctionResult::OfText(std::string(1, static_cast<char>(args[0].number)));
}

// The interpreter measures the text or the array (kind 'L').
FunctionResult Len(std::span<const FunctionArgument> args) { return FunctionResult::OfNumber(args[0].number); }

}  // namespace host::macro

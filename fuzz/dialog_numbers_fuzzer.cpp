// Any text typed into a dialog's number box: ParseSimpleNumber gives a
// finite number (zero as +0), and a plain decimal within its documented
// range reads as that decimal; the "%lf" box reader gives a finite number
// or none, and a number it gives, written with "%.*lf" and read again,
// comes back to within half the last written decimal.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "options/dialog_numbers.hpp"
#include "options/simple_number.hpp"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "-?D+(.D+)?" with a whole part of at most 2147483647 and at most nine
// fraction digits: the texts whose value the documentation fixes exactly.
bool PlainInRange(std::string_view t) {
  std::size_t i = 0;
  if (i < t.size() && t[i] == '-') ++i;
  const std::size_t wholeStart = i;
  while (i < t.size() && IsDigit(t[i])) ++i;
  const std::size_t wholeDigits = i - wholeStart;
  if (wholeDigits == 0 || wholeDigits > 10) return false;
  if (std::stoll(std::string(t.substr(wholeStart, wholeDigits))) > 2147483647LL) return false;
  if (i == t.size()) return true;
  if (t[i] != '.') return false;
  ++i;
  const std::size_t fractionStart = i;
  while (i < t.size() && IsDigit(t[i])) ++i;
  const std::size_t fractionDigits = i - fractionStart;
  return i == t.size() && fractionDigits >= 1 && fractionDigits <= 9;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  const double simple = quillet::ParseSimpleNumber(text);
  if (!std::isfinite(simple)) std::abort();
  if (simple == 0 && std::signbit(simple)) std::abort();
  if (PlainInRange(text)) {
    const double expected = std::strtod(text.c_str(), nullptr);
    if (std::fabs(simple - expected) > 1e-12 * std::fmax(1.0, std::fabs(expected))) std::abort();
  }

  if (text.find('\0') != std::string::npos) return 0;  // a box's text ends at a zero byte
  const std::optional<double> scanned = quillet::ScanLeadingNumber(text);
  if (!scanned) return 0;
  if (!std::isfinite(*scanned)) std::abort();
  for (int decimals = 0; decimals <= 6; ++decimals) {
    const std::string shown = quillet::FormatDecimals(*scanned, decimals);
    const std::optional<double> again = quillet::ScanLeadingNumber(shown);
    if (!again) std::abort();  // what a box shows it reads again
    const double half = 0.5 * std::pow(10.0, -decimals);
    if (std::fabs(*again - *scanned) > half * (1 + 1e-9) + 1e-15 * std::fabs(*scanned)) std::abort();
  }
  return 0;
}

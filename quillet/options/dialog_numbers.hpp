#pragma once
// How the peak-alignment and print-options dialogs show and read numbers:
// written with "%.*lf" at a fixed count of decimals, read with the "%lf"
// scan, which takes the leading number of a text and ignores the rest.
#include <optional>
#include <string>

namespace quillet {

// `value` with `decimals` decimals ("%.*lf").
std::string FormatDecimals(double value, int decimals);

// The leading number of `text` as the "%lf" scan reads it (blanks before it
// skipped); nothing when the text does not begin with a number. A number
// too large for a double, and the scan's "inf" and "nan", count as no
// number, so that a box never shows one.
std::optional<double> ScanLeadingNumber(const std::string& text);

// How these dialogs read a box: the "%lf" scan above; the older-host
// variant reads every text with ParseSimpleNumber (options/simple_number.hpp),
// which always gives a finite number (0 for a text without digits).
std::optional<double> ReadBoxNumber(const std::string& text);

}  // namespace quillet

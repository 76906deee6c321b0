#pragma once
// The plain text-to-number conversion of the dialogs' number boxes. It uses
// no library conversion, so it reads what a user types the same way on every
// system and in every locale:
//   - a leading "-" negates the result;
//   - a run of digits gives the whole part;
//   - exactly one character after it is skipped, whatever it is (normally
//     the decimal point);
//   - a second run of digits gives the fraction.
// "12.5" gives 12.5, ".25" 0.25, "7" 7, "3,5" 3.5, "1e3" 1.3, " 5" 0.5, and
// a text without digits 0. Nothing after the second run is looked at.
//
// Long digit runs: the whole part saturates at 2147483647 (further digits
// leave it there), and the fraction keeps its first nine digits (further
// digits are read past and ignored). A text whose whole part is at most
// 2147483647 and whose fraction has at most nine digits reads exactly as the
// rules above say; every other text still gives a finite number. A result
// of zero is +0, also after a "-".
#include <string_view>

namespace quillet {

double ParseSimpleNumber(std::string_view text);

}  // namespace quillet

/*
 * Turns the fault that Checked or Calculate left in an outcome into message text, and gives an
 * empty string for None.
 */
#include "macro/arithmetic.hpp"

#include <cmath>

#include "text/number_format.hpp"

namespace host::macro {

std::string DescribeFault(const Arithmetic& outcome) {
  switch (outcome.fault) {
    case ArithmeticFault::None: break;
    case ArithmeticFault::DivisionByZero: return "division by zero";
    case ArithmeticFault::NotFinite: return "the result " + FormatNumber(outcome.value) + " is not a finite number";
  }
  return {};
}

}  // namespace host::macro

#pragma once
// The one arithmetic of the macro language: every binary operation on two
// numbers, for the quick numeric path and the general evaluator alike, so
// the two cannot disagree on a value or on what is an error.
#include <string>

#include "macro/ast.hpp"

namespace host::macro {

enum class ArithmeticFault {
  None,
  DivisionByZero,
  NotFinite,  // the result overflowed (or was made of a value that is not finite)
};

struct Arithmetic {
  double value = 0;
  ArithmeticFault fault = ArithmeticFault::None;
};

// `left op right`. AND and OR give 1 or 0 from both values; that their
// right side is looked at only when it decides is the caller's part.
Arithmetic Calculate(BinaryOp op, double left, double right);

// A number a step of the language made: an error unless it is finite.
Arithmetic Checked(double value);

// The error a fault stands for: "division by zero", "the result inf is
// not a finite number".
std::string DescribeFault(const Arithmetic& outcome);

}  // namespace host::macro

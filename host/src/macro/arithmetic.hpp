#pragma once
// The one arithmetic of the macro language: every binary operation on two
// numbers, with what is an error, in one place for whatever evaluates them.
#include <cmath>
#include <string>

#include "macro/binary_op.hpp"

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

// A number a step of the language made: an error unless it is finite.
inline Arithmetic Checked(double value) {
  return {value, std::isfinite(value) ? ArithmeticFault::None : ArithmeticFault::NotFinite};
}

// `left op right`. AND and OR give 1 or 0 from both values; that their
// right side is looked at only when it decides is the caller's part.
// Inline, wherever it is called: it is the innermost step of every loop.
[[gnu::always_inline]] inline Arithmetic Calculate(BinaryOp op, double left, double right) {
  const auto truth = [](bool b) { return Arithmetic{b ? 1.0 : 0.0}; };
  switch (op) {
    case BinaryOp::Add: return Checked(left + right);
    case BinaryOp::Subtract: return Checked(left - right);
    case BinaryOp::Multiply: return Checked(left * right);
    case BinaryOp::Divide:
      if (right == 0) return {0, ArithmeticFault::DivisionByZero};
      return Checked(left / right);
    case BinaryOp::Mod:
      // What is left of `left` after the whole multiples of `right`: its
      // sign is that of `left`, as in BASIC and C (-7 MOD 3 is -1).
      if (right == 0) return {0, ArithmeticFault::DivisionByZero};
      return Checked(std::fmod(left, right));
    case BinaryOp::Equal: return truth(left == right);
    case BinaryOp::NotEqual: return truth(left != right);
    case BinaryOp::Less: return truth(left < right);
    case BinaryOp::LessEqual: return truth(left <= right);
    case BinaryOp::Greater: return truth(left > right);
    case BinaryOp::GreaterEqual: return truth(left >= right);
    case BinaryOp::And: return truth(left != 0 && right != 0);
    case BinaryOp::Or: return truth(left != 0 || right != 0);
  }
  return {0, ArithmeticFault::NotFinite};
}

// The error a fault stands for: "division by zero", "the result inf is
// not a finite number".
std::string DescribeFault(const Arithmetic& outcome);

}  // namespace host::macro

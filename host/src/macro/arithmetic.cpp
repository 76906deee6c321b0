#include "macro/arithmetic.hpp"

#include <cmath>

#include "text/number_format.hpp"

namespace host::macro {

namespace {
double Truth(bool b) { return b ? 1 : 0; }
}  // namespace

Arithmetic Checked(double value) {
  return {value, std::isfinite(value) ? ArithmeticFault::None : ArithmeticFault::NotFinite};
}

Arithmetic Calculate(BinaryOp op, double left, double right) {
  switch (op) {
    case BinaryOp::Add: return Checked(left + right);
    case BinaryOp::Subtract: return Checked(left - right);
    case BinaryOp::Multiply: return Checked(left * right);
    case BinaryOp::Divide:
      if (right == 0) return {0, ArithmeticFault::DivisionByZero};
      return Checked(left / right);
    case BinaryOp::Equal: return {Truth(left == right)};
    case BinaryOp::NotEqual: return {Truth(left != right)};
    case BinaryOp::Less: return {Truth(left < right)};
    case BinaryOp::LessEqual: return {Truth(left <= right)};
    case BinaryOp::Greater: return {Truth(left > right)};
    case BinaryOp::GreaterEqual: return {Truth(left >= right)};
    case BinaryOp::And: return {Truth(left != 0 && right != 0)};
    case BinaryOp::Or: return {Truth(left != 0 || right != 0)};
  }
  return {0, ArithmeticFault::NotFinite};
}

std::string DescribeFault(const Arithmetic& outcome) {
  switch (outcome.fault) {
    case ArithmeticFault::None: break;
    case ArithmeticFault::DivisionByZero: return "division by zero";
    case ArithmeticFault::NotFinite: return "the result " + FormatNumber(outcome.value) + " is not a finite number";
  }
  return {};
}

}  // namespace host::macro

// The quick way through arithmetic on numbers: literals, variables that
// hold numbers, and the operators on them, computed straight into a double
// without building a Value for each step. Anything else, and any step that
// would fail (a variable without a value, a text, a division by zero, a
// result that is not finite), gives up: the caller then evaluates the
// expression the ordinary way, which gives the same value or the same
// diagnostic. Giving up is harmless because nothing taken this way has an
// effect: no call is made, no object is made, nothing is written.
#include <cmath>

#include "macro/arithmetic.hpp"
#include "macro/interpreter.hpp"

namespace host::macro {

// The leaves of most arithmetic, taken here without a call; anything else
// goes through TryNumber.
inline bool Interpreter::TryOperand(const Expr& expr, double& out) {
  if (expr.kind == ExprKind::Variable) {
    const Variable* variable = PlaceOf(expr.variable, expr.name).get();
    if (variable == nullptr || variable->kind != VariableKind::Number) return false;
    out = variable->number;
    return true;
  }
  if (expr.kind == ExprKind::Number) {
    out = expr.number;
    return true;
  }
  return TryNumber(expr, out);
}

bool Interpreter::TryNumber(const Expr& expr, double& out) {
  switch (expr.kind) {
    case ExprKind::Number: out = expr.number; return true;
    case ExprKind::Variable: {
      const Variable* variable = PlaceOf(expr.variable, expr.name).get();
      if (variable == nullptr || variable->kind != VariableKind::Number) return false;
      out = variable->number;
      return true;
    }
    case ExprKind::Negate: {
      double value = 0;
      if (!TryNumber(*expr.operands[0], value) || !std::isfinite(-value)) return false;
      out = -value;
      return true;
    }
    case ExprKind::Not: {
      double value = 0;
      if (!TryNumber(*expr.operands[0], value)) return false;
      out = value == 0 ? 1 : 0;
      return true;
    }
    case ExprKind::Binary: return TryBinaryNumber(expr, out);
    default: return false;
  }
}

bool Interpreter::TryBinaryNumber(const Expr& expr, double& out) {
  double left = 0;
  if (!TryOperand(*expr.operands[0], left)) return false;
  // AND and OR look at the right side only when it decides.
  if (expr.op == BinaryOp::And && left == 0) {
    out = 0;
    return true;
  }
  if (expr.op == BinaryOp::Or && left != 0) {
    out = 1;
    return true;
  }
  double right = 0;
  if (!TryOperand(*expr.operands[1], right)) return false;
  const Arithmetic result = Calculate(expr.op, left, right);
  if (result.fault != ArithmeticFault::None) return false;
  out = result.value;
  return true;
}

}  // namespace host::macro

// Expressions: numbers, texts, variables, arrays and operators.
#include <algorithm>
#include <cmath>
#include <vector>

#include "host/macro/run_macro.hpp"

#include "host/objects.hpp"
#include "macro/arithmetic.hpp"
#include "macro/functions.hpp"
#include "macro/interpreter.hpp"
#include "text/number_format.hpp"

namespace host::macro {

Value Interpreter::Evaluate(const Expr& expr) {
  switch (expr.kind) {
    case ExprKind::Number: return Value::OfNumber(expr.number);
    case ExprKind::Text: return Value::OfText(expr.text);
    case ExprKind::Variable: return EvaluateVariable(expr);
    case ExprKind::ArrayLiteral: return EvaluateArrayLiteral(expr);
    case ExprKind::Index: return EvaluateIndex(expr);
    case ExprKind::Length: return EvaluateLength(expr);
    case ExprKind::Negate: return NumberResult(Checked(-EvaluateNumber(*expr.operands[0], "'-'")));
    case ExprKind::Not: return Value::OfNumber(EvaluateNumber(*expr.operands[0], "NOT") == 0 ? 1 : 0);
    case ExprKind::Binary: return EvaluateBinary(expr);
    case ExprKind::MethodCall: return EvaluateMethodCall(expr);
    case ExprKind::Function: return EvaluateFunction(expr);
  }
  Fail("an expression this host cannot evaluate");
}

double Interpreter::EvaluateNumber(const Expr& expr, const char* what) {
  double quick = 0;
  if (TryNumber(expr, quick)) return quick;
  Value value = Evaluate(expr);
  if (value.kind != Value::Kind::Number) Fail(std::string(what) + " needs a number, found " + Describe(value));
  return value.number;
}

Value Interpreter::NumberResult(const Arithmetic& outcome) {
  if (outcome.fault != ArithmeticFault::None) Fail(DescribeFault(outcome));
  return Value::OfNumber(outcome.value);
}

Value Interpreter::EvaluateVariable(const Expr& expr) {
  const Variable* variable = PlaceOf(expr.variable, expr.name).get();
  if (variable == nullptr) Fail("the variable " + expr.name + " has no value");
  return ValueOf(*variable);
}

Value Interpreter::ValueOf(const Variable& variable) {
  switch (variable.kind) {
    case VariableKind::Number: return Value::OfNumber(variable.number);
    case VariableKind::Text: return Value::OfText(variable.text);
    case VariableKind::Object: break;
  }
  return Value::OfObject(ObjectRef::Share(processor_, variable.object));
}

Value Interpreter::EvaluateArrayLiteral(const Expr& expr) {
  std::vector<double> values;
  values.reserve(expr.operands.size());
  for (const ExprPtr& element : expr.operands) values.push_back(EvaluateNumber(*element, "an ARRAY element"));
  return Value::OfObject(processor_.MakeArray(values));
}

namespace {
const hostapi::ArrayObject* NumberArray(const Value& value) {
  if (value.kind != Value::Kind::Object) return nullptr;
  const hostapi::ArrayObject* array = AsArray(value.object.get());
  if (array == nullptr || array->elementKind != hostapi::kArrayElementDouble) return nullptr;
  return array;
}
}  // namespace

Value Interpreter::EvaluateIndex(const Expr& expr) {
  Value base = Evaluate(*expr.operands[0]);
  const hostapi::ArrayObject* array = NumberArray(base);
  if (array == nullptr) Fail("'[...]' reads an element of an array, not of " + Describe(base));
  const std::size_t position = ArrayPosition(EvaluateNumber(*expr.operands[1], "an array index"), array->count);
  return Value::OfNumber(static_cast<const double*>(array->elements)[position]);
}

std::size_t Interpreter::ArrayPosition(double index, std::uint32_t count) {
  if (index != std::floor(index)) Fail("the array index " + FormatNumber(index) + " is not a whole number");
  if (index < 1 || index > static_cast<double>(count)) {
    Fail("the array index " + FormatNumber(index) + " is outside 1 to " + std::to_string(count));
  }
  return static_cast<std::size_t>(index) - 1;
}

Value Interpreter::EvaluateLength(const Expr& expr) {
  Value value = Evaluate(*expr.operands[0]);
  if (value.kind == Value::Kind::Text) return Value::OfNumber(static_cast<double>(value.text.size()));
  if (value.kind == Value::Kind::Object) {
    if (const hostapi::ArrayObject* array = AsArray(value.object.get())) {
      return Value::OfNumber(static_cast<double>(array->count));
    }
  }
  Fail("LEN needs an array or a text, found " + Describe(value));
}

Value Interpreter::EvaluateFunction(const Expr& expr) {
  const FunctionInfo& function = FunctionAt(expr.function);
  const std::string who(function.name);
  // Reserved whole: the texts of `args` point into `values`, which must not move.
  std::vector<Value> values;
  values.reserve(expr.operands.size());
  std::vector<FunctionArgument> args;
  args.reserve(expr.operands.size());
  for (std::size_t i = 0; i < expr.operands.size(); ++i) {
    values.push_back(Evaluate(*expr.operands[i]));
    const Value& v = values.back();
    const bool wantsText = ArgumentKind(function, i) == 'T';
    if (v.kind != (wantsText ? Value::Kind::Text : Value::Kind::Number)) {
      FailArgument(who, i + 1, wantsText ? "a text" : "a number", Describe(v));
    }
    args.push_back(FunctionArgument{wantsText, v.number, v.text});
  }
  FunctionResult result = function.handler(args);
  switch (result.kind) {
    case FunctionResult::Kind::Number: return Value::OfNumber(result.number);
    case FunctionResult::Kind::Text: return Value::OfText(std::move(result.text));
    case FunctionResult::Kind::ZeroArray:
      return Value::OfObject(processor_.MakeArray(std::vector<double>(static_cast<std::size_t>(result.number), 0.0)));
    case FunctionResult::Kind::Error: break;
  }
  Fail(who + ": " + result.text);
}

namespace {
const char* OperatorName(BinaryOp op) {
  switch (op) {
    case BinaryOp::Add: return "'+'";
    case BinaryOp::Subtract: return "'-'";
    case BinaryOp::Multiply: return "'*'";
    case BinaryOp::Divide: return "'/'";
    case BinaryOp::Equal: return "'='";
    case BinaryOp::NotEqual: return "'<>'";
    case BinaryOp::Less: return "'<'";
    case BinaryOp::LessEqual: return "'<='";
    case BinaryOp::Greater: return "'>'";
    case BinaryOp::GreaterEqual: return "'>='";
    case BinaryOp::And: return "AND";
    case BinaryOp::Or: return "OR";
  }
  return "an operator";
}

bool CompareTexts(BinaryOp op, const std::string& a, const std::string& b) {
  switch (op) {
    case BinaryOp::Equal: return a == b;
    case BinaryOp::NotEqual: return a != b;
    case BinaryOp::Less: return a < b;
    case BinaryOp::LessEqual: return a <= b;
    case BinaryOp::Greater: return a > b;
    default: return a >= b;
  }
}

bool IsComparison(BinaryOp op) {
  return op != BinaryOp::Add && op != BinaryOp::Subtract && op != BinaryOp::Multiply && op != BinaryOp::Divide;
}
}  // namespace

Value Interpreter::EvaluateBinary(const Expr& expr) {
  const BinaryOp op = expr.op;
  if (op == BinaryOp::And || op == BinaryOp::Or) {
    // The right side is evaluated only when it decides the outcome.
    const double left = EvaluateNumber(*expr.operands[0], OperatorName(op));
    if (op == BinaryOp::And && left == 0) return Value::OfNumber(0);
    if (op == BinaryOp::Or && left != 0) return Value::OfNumber(1);
    return NumberResult(Calculate(op, left, EvaluateNumber(*expr.operands[1], OperatorName(op))));
  }

  Value left = Evaluate(*expr.operands[0]);
  Value right = Evaluate(*expr.operands[1]);
  using Kind = Value::Kind;
  if (left.kind == Kind::Number && right.kind == Kind::Number) {
    return NumberResult(Calculate(op, left.number, right.number));
  }
  if (op == BinaryOp::Add && (left.kind == Kind::Text || right.kind == Kind::Text) && left.kind != Kind::Object &&
      right.kind != Kind::Object) {
    return JoinTexts(std::move(left), right);
  }
  if (IsComparison(op) && left.kind == Kind::Text && right.kind == Kind::Text) {
    return Value::OfNumber(CompareTexts(op, left.text, right.text) ? 1 : 0);
  }
  Fail(std::string(OperatorName(op)) + " cannot combine " + Describe(left) + " with " + Describe(right));
}

// Text joined with text or with a number (shown as PRINT shows it), made
// once at its whole size.
Value Interpreter::JoinTexts(Value left, const Value& right) {
  std::string joined = left.kind == Value::Kind::Text ? std::move(left.text) : Show(left);
  const std::string shownRight = right.kind == Value::Kind::Text ? std::string() : Show(right);
  const std::string& second = right.kind == Value::Kind::Text ? right.text : shownRight;
  if (second.size() > kLongestText - std::min(joined.size(), kLongestText)) FailJoinTooLong();
  joined.reserve(joined.size() + second.size());
  joined += second;
  return Value::OfText(std::move(joined));
}

void Interpreter::FailJoinTooLong() {
  Fail("the joined text would be longer than " + std::to_string(kLongestText) + " bytes");
}

}  // namespace host::macro

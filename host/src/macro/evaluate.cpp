// Expressions: numbers, texts, variables, arrays, operators and functions.
// One evaluator holds every rule: Eval gives a number as a double and
// anything else as a Value, so that arithmetic never builds a Value for a
// step, and the rules for reading a variable, AND and OR, NOT and the sign
// stand here once, whatever is done with the result.
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <vector>

#include "host/macro/run_macro.hpp"

#include "files/macro_file_paths.hpp"
#include "host/objects.hpp"
#include "macro/arithmetic.hpp"
#include "macro/file_lists.hpp"
#include "macro/functions.hpp"
#include "macro/interpreter.hpp"
#include "macro/number_arrays.hpp"
#include "text/number_format.hpp"

namespace host::macro {

// The steps of most loops are taken here, inline wherever this file
// evaluates an operand: a number, a variable holding one, a binary
// operator. Everything else, and every failure, is left to functions of its
// own, so that a step needs no frame.
inline bool Interpreter::EvalStep(const Expr& expr, double& number, std::optional<Value>& other) {
  switch (expr.kind) {
    case ExprKind::Number: number = expr.number; return true;
    case ExprKind::Variable: {
      const Variable* variable = PlaceOf(expr.variable).get();
      if (variable != nullptr && variable->kind == VariableKind::Number) [[likely]] {
        number = variable->number;
        return true;
      }
      other = ValueOf(Read(expr));
      return false;
    }
    case ExprKind::Binary:
      if (!expr.code.empty() && RunNumberCode(expr.code, number)) [[likely]]
        return true;
      return EvalBinary(expr, number, other);
    case ExprKind::Call: return CallFunction(expr, number, other);  // never has code
    default: return EvalCall(expr, number, other);
  }
}

inline double Interpreter::NumberOf(const Expr& expr, const char* what, std::optional<Value>& scratch) {
  double number = 0;
  if (EvalStep(expr, number, scratch)) [[likely]]
    return number;
  FailNotANumber(what, *scratch);
}

bool Interpreter::EvalTree(const Expr& expr, double& number, std::optional<Value>& other) {
  switch (expr.kind) {
    case ExprKind::Number:
    case ExprKind::Variable: return EvalStep(expr, number, other);
    case ExprKind::Binary: return EvalBinary(expr, number, other);
    default: return EvalCallTree(expr, number, other);
  }
}

Value Interpreter::Evaluate(const Expr& expr) {
  double number = 0;
  std::optional<Value> other;
  if (EvalStep(expr, number, other)) return Value::OfNumber(number);
  return std::move(*other);
}

double Interpreter::EvaluateNumberTree(const Expr& expr, const char* what) {
  std::optional<Value> scratch;
  double number = 0;
  if (EvalTree(expr, number, scratch)) return number;
  FailNotANumber(what, *scratch);
}

bool Interpreter::EvalCall(const Expr& expr, double& number, std::optional<Value>& other) {
  if (!expr.code.empty() && RunNumberCode(expr.code, number)) return true;
  return EvalCallTree(expr, number, other);
}

bool Interpreter::EvalCallTree(const Expr& expr, double& number, std::optional<Value>& other) {
  switch (expr.kind) {
    case ExprKind::Negate: number = Finite(Checked(-NumberOf(*expr.operands[0], "'-'", other))); return true;
    case ExprKind::Not: number = NumberOf(*expr.operands[0], "NOT", other) == 0 ? 1 : 0; return true;
    case ExprKind::Text: other = Value::OfText(expr.text); return false;
    case ExprKind::Index: return EvalIndex(expr, number, other);
    case ExprKind::Function: return EvalFunction(expr, number, other);
    case ExprKind::ArrayLiteral: other = EvaluateArrayLiteral(expr); return false;
    case ExprKind::Call: return CallFunction(expr, number, other);
    case ExprKind::MethodCall: {
      Value result = EvaluateMethodCall(expr);
      if (result.kind == Value::Kind::Number) {
        number = result.number;
        return true;
      }
      other = std::move(result);
      return false;
    }
    default: break;
  }
  Fail("an expression this host cannot evaluate");
}

void Interpreter::FailNotANumber(const char* what, const Value& found) {
  Fail(std::string(what) + " needs a number, found " + Describe(found));
}

void Interpreter::FailNoValue(const Expr& expr) { Fail("the variable " + expr.name + " has no value"); }

void Interpreter::FailArithmetic(const Arithmetic& outcome) { Fail(DescribeFault(outcome)); }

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
  Value array = Value::OfObject(processor_.MakeArray(values));
  CheckHeld();
  return array;
}

namespace {
const hostapi::ArrayObject* NumberArray(const Value& value) {
  return value.kind == Value::Kind::Object ? NumberArrayOf(value.object.get()) : nullptr;
}
}  // namespace

bool Interpreter::EvalIndex(const Expr& expr, double& number, std::optional<Value>& other) {
  // The array is held while the index is made: what the index calls may
  // set the variable it came from.
  const Value base = Evaluate(*expr.operands[0]);
  const hostapi::ArrayObject* array = NumberArray(base);
  const std::vector<std::string>* texts =
      array == nullptr && base.kind == Value::Kind::Object ? TextsOf(base.object.get()) : nullptr;
  if (array == nullptr && texts == nullptr) Fail("'[...]' reads an element of an array, not of " + Describe(base));
  const double index = EvaluateNumber(*expr.operands[1], "an array index");
  if (texts != nullptr) {
    other = Value::OfText((*texts)[ArrayPosition(index, static_cast<std::uint32_t>(texts->size()))]);
    return false;
  }
  number = static_cast<const double*>(array->elements)[ArrayPosition(index, array->count)];
  return true;
}

std::size_t Interpreter::ArrayPosition(double index, std::uint32_t count) {
  if (const std::optional<std::size_t> position = ElementPosition(index, count)) [[likely]]
    return *position;
  if (index != std::floor(index)) Fail("the array index " + FormatNumber(index) + " is not a whole number");
  Fail("the array index " + FormatNumber(index) + " is outside 1 to " + std::to_string(count));
}

std::optional<double> Interpreter::LengthOf(const Value& value) {
  if (value.kind == Value::Kind::Text) return static_cast<double>(value.text.size());
  if (value.kind != Value::Kind::Object) return std::nullopt;
  const std::optional<std::size_t> count = ElementCount(value.object.get());
  return count ? std::optional<double>(static_cast<double>(*count)) : std::nullopt;
}

bool Interpreter::EvalFunction(const Expr& expr, double& number, std::optional<Value>& other) {
  const FunctionInfo& function = FunctionAt(expr.function);
  const std::size_t count = expr.operands.size();
  // Most functions take few arguments: those are kept here, not made, so a
  // function of numbers allocates nothing.
  constexpr std::size_t kKeptHere = 4;
  std::array<FunctionArgument, kKeptHere> few{};
  std::vector<FunctionArgument> many(count > kKeptHere ? count : 0);
  const std::span<FunctionArgument> args =
      count > kKeptHere ? std::span<FunctionArgument>(many) : std::span<FunctionArgument>(few.data(), count);
  // The texts given, held while the function reads them; made whole at the
  // first, so that none moves.
  std::vector<Value> texts;
  for (std::size_t i = 0; i < count; ++i) {
    std::optional<Value> given;
    double n = 0;
    const bool isNumber = Eval(*expr.operands[i], n, given);
    const char kind = ArgumentKind(function, i);
    const auto found = [&] { return isNumber ? std::string("a number") : Describe(*given); };
    if (kind == 'N') {
      if (!isNumber) FailArgument(std::string(function.name), i + 1, "a number", found());
      args[i] = FunctionArgument{false, n, {}};
    } else if (kind == 'T') {
      if (isNumber || given->kind != Value::Kind::Text)
        FailArgument(std::string(function.name), i + 1, "a text", found());
      if (texts.empty()) texts.reserve(count);
      texts.push_back(std::move(*given));
      args[i] = FunctionArgument{true, 0, texts.back().text};
    } else {
      const std::optional<double> length = isNumber ? std::nullopt : LengthOf(*given);
      if (!length) FailArgument(std::string(function.name), i + 1, "an array or a text", found());
      args[i] = FunctionArgument{false, *length, {}};
    }
  }
  if (function.served != Served::No) return EvalServed(function.served, args, number, other);
  FunctionResult result = function.handler(args);
  switch (result.kind) {
    case FunctionResult::Kind::Number: number = result.number; return true;
    case FunctionResult::Kind::Text: other = Value::OfText(std::move(result.text)); return false;
    case FunctionResult::Kind::ZeroArray:
      other = Value::OfObject(processor_.MakeArray(std::vector<double>(static_cast<std::size_t>(result.number), 0.0)));
      CheckHeld();
      return false;
    case FunctionResult::Kind::Texts:
      other = Value::OfObject(processor_.MakeTextArray(std::move(result.texts)));
      CheckHeld();
      return false;
    case FunctionResult::Kind::Error: break;
  }
  Fail(std::string(function.name) + ": " + result.text);
}

bool Interpreter::EvalServed(Served function, std::span<const FunctionArgument> args, double& number,
                             std::optional<Value>& other) {
  // Outside a CATCH there is no error: 0 and "".
  const Raised* error = caught_.empty() ? nullptr : &caught_.back();
  switch (function) {
    case Served::ErrorNumber: number = error != nullptr ? error->number : 0; return true;
    case Served::ErrorText: other = Value::OfText(error != nullptr ? error->text : std::string()); return false;
    case Served::Files:
      other = Value::OfObject(processor_.MakeTextArray(ListFiles(args[0].text)));
      CheckHeld();
      return false;
    case Served::EndOfInput: number = AtEndOfInput(args[0].number) ? 1 : 0; return true;
    case Served::No: break;
  }
  Fail("a function this host cannot evaluate");
}

std::vector<std::string> Interpreter::ListFiles(std::string_view pattern) {
  // The folder is the pattern's up to its last '/', as written; the rest
  // names the files.
  const std::size_t slash = pattern.rfind('/');
  const std::string folder(slash == std::string_view::npos ? std::string_view() : pattern.substr(0, slash + 1));
  const std::string_view names = slash == std::string_view::npos ? pattern : pattern.substr(slash + 1);
  const auto refuse = [&](const std::string& why) {
    Fail("FILES$: argument 1: " + why + " (\"" + std::string(pattern) + "\")");
  };
  if (pattern.empty()) Fail("FILES$: argument 1: the pattern is an empty text");
  if (folder.find_first_of("*?[") != std::string::npos) refuse("the folder of a pattern is named in full");
  if (names.empty()) refuse("the pattern names a folder, not its files");
  // Without its last '/', so that a file named as the folder is seen as one.
  const std::string where = folder.size() > 1 ? folder.substr(0, folder.size() - 1) : folder.empty() ? "." : folder;
  auto found = MatchingFiles(files::ReadFilePath(folder_, where), folder, names, static_cast<std::size_t>(kLargestArray));
  if (auto* why = std::get_if<std::string>(&found)) Fail("FILES$: " + *why);
  return std::move(std::get<std::vector<std::string>>(found));
}

namespace {
// How messages name each operator, by BinaryOp.
constexpr const char* kOperatorNames[] = {"'+'", "'-'",  "'*'", "'/'",  "MOD", "'='", "'<>'",
                                          "'<'", "'<='", "'>'", "'>='", "AND", "OR"};
static_assert(std::size(kOperatorNames) == static_cast<std::size_t>(BinaryOp::Or) + 1);

const char* OperatorName(BinaryOp op) { return kOperatorNames[static_cast<std::size_t>(op)]; }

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

bool IsComparison(BinaryOp op) { return op >= BinaryOp::Equal && op <= BinaryOp::GreaterEqual; }
}  // namespace

// `other` is empty on the way in, and is used for an operand's value
// until the outcome goes into it.
bool Interpreter::EvalBinary(const Expr& expr, double& number, std::optional<Value>& other) {
  const BinaryOp op = expr.op;
  if (op == BinaryOp::And || op == BinaryOp::Or) [[unlikely]] {
    // The right side is evaluated only when it decides the outcome.
    const double left = NumberOf(*expr.operands[0], OperatorName(op), other);
    if (op == BinaryOp::And && left == 0) {
      number = 0;
    } else if (op == BinaryOp::Or && left != 0) {
      number = 1;
    } else {
      number = Finite(Calculate(op, left, NumberOf(*expr.operands[1], OperatorName(op), other)));
    }
    return true;
  }
  double left = 0;
  if (!EvalStep(*expr.operands[0], left, other)) [[unlikely]]
    return EvalMixed(expr, std::nullopt, number, other);
  double right = 0;
  if (!EvalStep(*expr.operands[1], right, other)) [[unlikely]]
    return EvalMixed(expr, left, number, other);
  number = Finite(Calculate(op, left, right));
  return true;
}

// Not both operands are numbers. With `left` given, the left operand is that
// number and the right one's value is in `other`; without it, the left
// one's value is in `other` and the right one is evaluated here.
bool Interpreter::EvalMixed(const Expr& expr, std::optional<double> left, double& number, std::optional<Value>& other) {
  Value first = left ? Value::OfNumber(*left) : std::move(*other);
  Value second;
  if (left) {
    second = std::move(*other);
  } else {
    other.reset();
    double right = 0;
    second = EvalStep(*expr.operands[1], right, other) ? Value::OfNumber(right) : std::move(*other);
  }
  other.reset();
  return Combine(expr.op, std::move(first), second, number, other);
}

bool Interpreter::Combine(BinaryOp op, Value left, const Value& right, double& number, std::optional<Value>& other) {
  using Kind = Value::Kind;
  if (op == BinaryOp::Add && (left.kind == Kind::Text || right.kind == Kind::Text) && left.kind != Kind::Object &&
      right.kind != Kind::Object) {
    other = JoinTexts(std::move(left), right);
    return false;
  }
  if (IsComparison(op) && left.kind == Kind::Text && right.kind == Kind::Text) {
    number = CompareTexts(op, left.text, right.text) ? 1 : 0;
    return true;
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

// The numeric fast path (number_code.hpp) as the interpreter runs it: the
// steps on a stack of doubles, each rule taken from its one home, and any
// step that does not go as usual gives the expression up to the evaluator.
#include <array>
#include <cstddef>
#include <new>

#include "macro/arithmetic.hpp"
#include "macro/functions.hpp"
#include "macro/interpreter.hpp"
#include "macro/number_arrays.hpp"

namespace host::macro {
namespace {

// One case of the step switch for each operation and binary operator.
constexpr unsigned Key(NumberOp op, BinaryOp binary = BinaryOp::Add) {
  // Multiplying by 16 leaves room below each operation for its binary operators: operation 3 with
  // operator 5 gives 3 * 16 + 5 = 53, a number no other pair has while operators stay under 16.
  return static_cast<unsigned>(op) * 16u + static_cast<unsigned>(binary);
}
// An operator numbered 16 would run into the next operation's cases: 2 * 16 + 16 is the same 48 as
// 3 * 16 + 0.
static_assert(static_cast<unsigned>(BinaryOp::Or) < 16);

// `left op right` into `out`, as the arithmetic gives it; false at a fault,
// which the evaluator tells. `op` is known where it is called, so the
// arithmetic's choice of operation is made when this is compiled.
template <BinaryOp op>
inline bool Apply(double left, double right, double& out) {
  const Arithmetic outcome = Calculate(op, left, right);
  // `out` may be the very slot an operand came from, since both operands are passed by value. It
  // is written at a fault too, so a slot holds nothing of use once this gives false.
  out = outcome.value;
  return outcome.fault == ArithmeticFault::None;
}

}  // namespace

// `result` is set only when every step has gone through; at false it keeps what it held. The code
// must leave its value on top and never need more than kNumberStackDepth values at once, as the
// steps push without counting.
bool Interpreter::RunNumberSteps(const std::vector<NumberStep>& code, double& result) {
  std::array<double, kNumberStackDepth> stack;
  double* top = stack.data() - 1;  // the value on top
  const NumberStep* const begin = code.data();
  const NumberStep* const end = begin + code.size();
  const auto read = [this](std::int32_t index, double& out) { return ReadNumber(index, out); };
  for (const NumberStep* step = begin; step != end; ++step) {
    // A step with no binary operator must carry BinaryOp::Add, the default of Key; with any other
    // it matches no case and ends at `default`.
    switch (Key(step->op, step->binary)) {
      case Key(NumberOp::Constant): *++top = step->constant; break;
      case Key(NumberOp::Variable):
        if (!read(step->index, *++top)) return false;
        break;
// The five forms differ in what they do to the stack: Binary takes two values and leaves one, the
// next two change the top in place, and the last two push a result without pushing their operands
// first. For 7 - 2 as Binary, top[-1] is 7 and top[0] is 2; 5 replaces the 7 and the 2 is dropped.
#define QUILLET_NUMBER_BINARY(OP)                                                                           \
  case Key(NumberOp::Binary, BinaryOp::OP):                                                                 \
    if (!Apply<BinaryOp::OP>(top[-1], top[0], top[-1])) return false;                                       \
    --top;                                                                                                  \
    break;                                                                                                  \
  case Key(NumberOp::BinaryConstant, BinaryOp::OP):                                                         \
    if (!Apply<BinaryOp::OP>(*top, step->constant, *top)) return false;                                     \
    break;                                                                                                  \
  case Key(NumberOp::BinaryVariable, BinaryOp::OP): {                                                       \
    double right = 0;                                                                                       \
    if (!read(step->index, right) || !Apply<BinaryOp::OP>(*top, right, *top)) return false;                 \
    break;                                                                                                  \
  }                                                                                                         \
  case Key(NumberOp::VariableConstant, BinaryOp::OP): {                                                     \
    double left = 0;                                                                                        \
    if (!read(step->index, left) || !Apply<BinaryOp::OP>(left, step->constant, *++top)) return false;       \
    break;                                                                                                  \
  }                                                                                                         \
  case Key(NumberOp::VariableVariable, BinaryOp::OP): {                                                     \
    double left = 0, right = 0;                                                                             \
    if (!read(step->index, left) || !read(step->other, right) || !Apply<BinaryOp::OP>(left, right, *++top)) \
      return false;                                                                                         \
    break;                                                                                                  \
  }
        // And and Or have no cases here: they go through AndJump and OrJump, which can pass over
        // the right operand.
        QUILLET_NUMBER_BINARY(Add)
        QUILLET_NUMBER_BINARY(Subtract)
        QUILLET_NUMBER_BINARY(Multiply)
        QUILLET_NUMBER_BINARY(Divide)
        QUILLET_NUMBER_BINARY(Mod)
        QUILLET_NUMBER_BINARY(Equal)
        QUILLET_NUMBER_BINARY(NotEqual)
        QUILLET_NUMBER_BINARY(Less)
        QUILLET_NUMBER_BINARY(LessEqual)
        QUILLET_NUMBER_BINARY(Greater)
        QUILLET_NUMBER_BINARY(GreaterEqual)
#undef QUILLET_NUMBER_BINARY
      case Key(NumberOp::Negate): {
        const Arithmetic outcome = Checked(-*top);
        if (outcome.fault != ArithmeticFault::None) return false;
        *top = outcome.value;
        break;
      }
      case Key(NumberOp::Not): *top = *top == 0 ? 1 : 0; break;
      case Key(NumberOp::AndJump):
        // A left side of 0 settles the AND and stays as its result; any other is dropped, so that
        // the right side's value takes its slot.
        if (*top == 0) {
          // One less than the target, because the loop's ++step still follows: for index 9 this
          // sets step 8 and step 9 runs next.
          step = begin + step->index - 1;
        } else {
          --top;
        }
        break;
      case Key(NumberOp::OrJump):
        // A left side that is not 0 settles the OR, and is made 1 because the result is a truth
        // value, not the number itself: 5 OR x leaves 1.
        if (*top != 0) {
          *top = 1;
          step = begin + step->index - 1;
        } else {
          --top;
        }
        break;
      // Brings any number to the 0 or 1 that the jumps leave when they settle a result: 5 becomes
      // 1.
      case Key(NumberOp::Truth): *top = *top != 0 ? 1 : 0; break;
      case Key(NumberOp::Function): {
        const FunctionInfo& function = FunctionAt(step->index);
        const std::size_t count = step->count;
        // Room for the arguments, each made only when there is one.
        alignas(FunctionArgument) unsigned char room[kNumberStackDepth * sizeof(FunctionArgument)];
        auto* const args = reinterpret_cast<FunctionArgument*>(room);
        // The arguments lie on the stack in order, the last on top. With top at slot 4 and two
        // arguments, first is slot 3, and the result goes there; with none, first is the slot
        // above top, so the result is pushed.
        double* const first = top + 1 - count;
        for (std::size_t i = 0; i < count; ++i) new (&args[i]) FunctionArgument{false, first[i], {}};
        const FunctionResult outcome = function.handler(std::span<const FunctionArgument>(args, count));
        // A text or a failure ends the run here, and the handler's message is not passed on: the
        // evaluator tells it.
        if (outcome.kind != FunctionResult::Kind::Number) return false;
        top = first;
        *top = outcome.number;
        break;
      }
      case Key(NumberOp::Element): {
        const Variable* variable = PlaceOf(step->index).get();
        if (variable == nullptr || variable->kind != VariableKind::Object) return false;
        const hostapi::ArrayObject* array = NumberArrayOf(variable->object);
        if (array == nullptr) return false;
        // The index is the value on top, and the element then takes its slot, so the depth stays
        // the same. An index that gives no position leaves the error to the evaluator.
        const std::optional<std::size_t> position = ElementPosition(*top, array->count);
        if (!position) return false;
        *top = static_cast<const double*>(array->elements)[*position];
        break;
      }
      case Key(NumberOp::Length): {
        const Variable* variable = PlaceOf(step->index).get();
        if (variable == nullptr || variable->kind == VariableKind::Number) return false;
        // The length is in bytes, so a two-byte UTF-8 character counts as 2.
        if (variable->kind == VariableKind::Text) {
          *++top = static_cast<double>(variable->text.size());
          break;
        }
        const std::optional<std::size_t> count = ElementCount(variable->object);
        if (!count) return false;
        *++top = static_cast<double>(*count);
        break;
      }
      default: return false;  // not made by the compile step
    }
  }
  result = *top;
  return true;
}

}  // namespace host::macro

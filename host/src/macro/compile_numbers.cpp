#include "macro/compile_numbers.hpp"

#include <algorithm>
#include <limits>

#include "host/text_names.hpp"
#include "macro/functions.hpp"

namespace host::macro {
namespace {

// Whether the value of `e` is made of numbers alone: numbers, variables that
// may hold one (a name without '$'), elements of such variables' arrays,
// the lengths of what variables hold, and operators and functions of
// numbers (functions.hpp: ofNumbers) of such parts. Evaluating one calls
// nothing and changes nothing.
bool OfNumbers(const Expr& e) {
  switch (e.kind) {
    case ExprKind::Number: return true;
    case ExprKind::Variable: return !IsTextName(e.name);
    case ExprKind::Binary: return OfNumbers(*e.operands[0]) && OfNumbers(*e.operands[1]);
    case ExprKind::Negate:
    case ExprKind::Not: return OfNumbers(*e.operands[0]);
    case ExprKind::Index:
      return e.operands[0]->kind == ExprKind::Variable && !IsTextName(e.operands[0]->name) && OfNumbers(*e.operands[1]);
    case ExprKind::Function: {
      if (e.function < 0) return false;
      const FunctionInfo& function = FunctionAt(e.function);
      if (!function.ofNumbers || e.operands.size() > std::numeric_limits<std::uint16_t>::max()) return false;
      for (std::size_t i = 0; i < e.operands.size(); ++i) {
        const char kind = ArgumentKind(function, i);
        const bool fits = kind == 'N'   ? OfNumbers(*e.operands[i])
                          : kind == 'L' ? e.operands[i]->kind == ExprKind::Variable
                                        : false;
        if (!fits) return false;
      }
      return true;
    }
    default: return false;
  }
}

// Writes the steps of an expression OfNumbers found so, keeping count of
// the values on the stack.
class Emitter {
 public:
  explicit Emitter(std::vector<NumberStep>& steps) : steps_(steps) {}

  int deepest() const { return deepest_; }

  void Emit(const Expr& e) {
    switch (e.kind) {
      case ExprKind::Number: return Push({NumberOp::Constant, BinaryOp::Add, 0, -1, -1, e.number});
      case ExprKind::Variable: return Push({NumberOp::Variable, BinaryOp::Add, 0, e.variable});
      case ExprKind::Binary: return EmitBinary(e);
      case ExprKind::Negate: Emit(*e.operands[0]); return Add({NumberOp::Negate});
      case ExprKind::Not: Emit(*e.operands[0]); return Add({NumberOp::Not});
      case ExprKind::Index:
        Emit(*e.operands[1]);
        return Add({NumberOp::Element, BinaryOp::Add, 0, e.operands[0]->variable});
      case ExprKind::Function: {
        const FunctionInfo& function = FunctionAt(e.function);
        for (std::size_t i = 0; i < e.operands.size(); ++i) {
          if (ArgumentKind(function, i) == 'L') {
            Push({NumberOp::Length, BinaryOp::Add, 0, e.operands[i]->variable});
          } else {
            Emit(*e.operands[i]);
          }
        }
        const auto count = static_cast<std::uint16_t>(e.operands.size());
        Add({NumberOp::Function, BinaryOp::Add, count, e.function});
        // A function of no arguments leaves a value where none was.
        height_ = height_ - count + 1;
        deepest_ = std::max(deepest_, height_);
        return;
      }
      default: return;  // not reached: OfNumbers let it through
    }
  }

 private:
  void Add(const NumberStep& step) { steps_.push_back(step); }
  void Push(const NumberStep& step) {
    Add(step);
    deepest_ = std::max(deepest_, ++height_);
  }

  void EmitBinary(const Expr& e) {
    const Expr& left = *e.operands[0];
    const Expr& right = *e.operands[1];
    const bool logical = e.op == BinaryOp::And || e.op == BinaryOp::Or;
    // A variable and a number or another variable, the most usual step of
    // all, is one step.
    if (!logical && left.kind == ExprKind::Variable && right.kind == ExprKind::Number) {
      return Push({NumberOp::VariableConstant, e.op, 0, left.variable, -1, right.number});
    }
    if (!logical && left.kind == ExprKind::Variable && right.kind == ExprKind::Variable) {
      return Push({NumberOp::VariableVariable, e.op, 0, left.variable, right.variable});
    }
    Emit(left);
    if (logical) {
      // The right side only when the left one does not decide.
      const std::size_t jump = steps_.size();
      Add({e.op == BinaryOp::And ? NumberOp::AndJump : NumberOp::OrJump});
      --height_;
      Emit(right);
      Add({NumberOp::Truth});
      steps_[jump].index = static_cast<std::int32_t>(steps_.size());
      return;
    }
    if (right.kind == ExprKind::Number) return Add({NumberOp::BinaryConstant, e.op, 0, -1, -1, right.number});
    if (right.kind == ExprKind::Variable) return Add({NumberOp::BinaryVariable, e.op, 0, right.variable});
    Emit(right);
    Add({NumberOp::Binary, e.op});
    --height_;
  }

  std::vector<NumberStep>& steps_;
  int height_ = 0;
  int deepest_ = 0;
};

void Visit(Expr& e) {
  if (e.kind != ExprKind::Number && e.kind != ExprKind::Variable && OfNumbers(e)) {
    std::vector<NumberStep> steps;
    Emitter emitter(steps);
    emitter.Emit(e);
    // Too deep a stack: the evaluator's way, with its own limits.
    if (emitter.deepest() <= kNumberStackDepth) {
      e.code = std::move(steps);
      return;
    }
  }
  ForEachOperand(e, [](Expr& operand) { Visit(operand); });
}

}  // namespace

void CompileNumberCode(Block& statements) {
  for (Stmt& s : statements) {
    ForEachPart(
        s, [](Expr& e, int) { Visit(e); }, [](Block& block) { CompileNumberCode(block); });
  }
}

}  // namespace host::macro

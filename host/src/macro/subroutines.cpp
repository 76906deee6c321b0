// CALL name(arguments), and a FUNCTION's call name(arguments) inside an
// expression: runs a SUB or a FUNCTION with its parameters set to the values
// of the arguments. A parameter is a variable of the SUB alone (see
// program.hpp); what it held before the call, in a call further out of the
// same SUB, is put back when the call ends, however it ends (an error a TRY
// outside catches too), so every call has its own parameters. Every other
// variable is the macro's own.
//
// A call makes nothing once the interpreter's stack has grown: the
// arguments are made into the stack's values, each parameter trades its
// value with its argument's there (CommandProcessor::Exchange: moved, not
// copied), and trades back when the call ends; the messages that name the
// call are made only when one is given.
#include "host/text_names.hpp"
#include "macro/interpreter.hpp"

namespace host::macro {
namespace {
// Deeper than this, a SUB or FUNCTION calling itself is taken to be running away.
constexpr int kDeepestCalls = 200;
// The room of a text a stack value keeps for the next call, at most.
constexpr std::size_t kKeptFrameText = 256;
}  // namespace

// A call's values on the interpreter's stack, one per parameter: its
// argument until the parameters are set, then what the parameter held
// before. When the call ends each parameter takes that back, and what it
// held in the call, now on the stack, is given up; the stack's values stay,
// empty, for the next call.
class Interpreter::CallFrame {
 public:
  CallFrame(Interpreter& interpreter, const Stmt& definition)
      : in_(interpreter), definition_(definition), base_(interpreter.framesUsed_) {
    const std::size_t top = base_ + definition.items.size();
    if (top > in_.frames_.size()) in_.frames_.resize(top);
    in_.framesUsed_ = top;
  }
  CallFrame(const CallFrame&) = delete;
  CallFrame& operator=(const CallFrame&) = delete;
  ~CallFrame() {
    try {
      PutBack();
    } catch (...) {
      // Only while an error leaves the call: that error is the one told.
    }
    for (std::size_t i = base_; i < in_.framesUsed_; ++i) {
      VariableValue& value = in_.frames_[i];
      if (value.object == nullptr && value.text.empty()) {
        value.held = false;  // a number's: nothing to give up
        value.kind = VariableKind::Number;
      } else {
        in_.EmptyFrameValue(value);
      }
    }
    in_.framesUsed_ = base_;
  }

  // The value of parameter `i` (from 0) on the stack. The stack may move
  // while arguments are made (a call inside one grows it): a value is
  // found again each time.
  VariableValue& Slot(std::size_t i) { return in_.frames_[base_ + i]; }

  // The argument `value` of parameter `i`, taken over whole.
  void Take(std::size_t i, Value value) {
    VariableValue& slot = Slot(i);
    slot.held = true;
    switch (value.kind) {
      case Value::Kind::Number:
        slot.kind = VariableKind::Number;
        slot.number = value.number;
        break;
      case Value::Kind::Text:
        in_.MakeRoom(value.text.size());
        slot.kind = VariableKind::Text;
        slot.text = std::move(value.text);
        in_.frameBytes_ += slot.text.size();
        break;
      case Value::Kind::Object:
        slot.kind = VariableKind::Object;
        slot.object = value.object.Detach();
        break;
    }
  }

  // The parameters take their arguments; from here on they are put back.
  void Enter() {
    entered_ = true;
    ++in_.callDepth_;
    for (; traded_ < definition_.items.size(); ++traded_) Trade(traded_);
  }

  // The parameters hold again what they held before the call: those that
  // took their arguments, should memory have run out on the way.
  void PutBack() {
    if (!entered_) return;
    entered_ = false;
    --in_.callDepth_;
    for (; traded_ > 0; --traded_) Trade(traded_ - 1);
  }

 private:
  void Trade(std::size_t i) {
    const Expr& parameter = *definition_.items[i];
    VariableValue& slot = Slot(i);
    const std::size_t before = slot.text.size();
    in_.processor_.Exchange(in_.PlaceOf(parameter.variable), parameter.name, slot);
    in_.frameBytes_ = in_.frameBytes_ - before + slot.text.size();
  }

  Interpreter& in_;
  const Stmt& definition_;
  std::size_t base_;
  bool entered_ = false;
  std::size_t traded_ = 0;  // the parameters holding their arguments
};

void Interpreter::EmptyFrameValue(VariableValue& value) {
  frameBytes_ -= value.text.size();
  if (value.object != nullptr) return processor_.DropValue(value);
  value.held = false;
  value.kind = VariableKind::Number;
  // A long text's room goes with it; a short one's is kept for the next call.
  if (value.text.capacity() > kKeptFrameText) {
    std::string().swap(value.text);
  } else {
    value.text.clear();
  }
}

Interpreter::Flow Interpreter::RunCalled(const Stmt& definition, const std::vector<ExprPtr>& arguments, int line,
                                         std::string_view prefix, const std::string& name) {
  const std::size_t count = definition.items.size();
  CallFrame frame(*this, definition);
  // The arguments are values of the caller's variables: all are taken
  // before any parameter is set.
  for (std::size_t i = 0; i < count; ++i) {
    const Expr& argument = *arguments[i];
    // A text variable's text is copied into the room the stack's value
    // kept from the calls before, not made anew.
    if (argument.kind == ExprKind::Variable) {
      const Variable* variable = PlaceOf(argument.variable).get();
      if (variable != nullptr && variable->kind == VariableKind::Text) {
        MakeRoom(variable->text.size());
        VariableValue& value = frame.Slot(i);
        value.held = true;
        value.kind = VariableKind::Text;
        value.text.assign(variable->text);
        frameBytes_ += value.text.size();
        continue;
      }
    }
    double number = 0;
    std::optional<Value> other;
    if (Eval(argument, number, other)) [[likely]] {
      VariableValue& value = frame.Slot(i);
      value.held = true;
      value.number = number;
    } else {
      frame.Take(i, std::move(*other));
    }
  }
  line_ = line;
  if (callDepth_ >= kDeepestCalls) [[unlikely]] {
    Fail(std::string(prefix) + name + ": more than " + std::to_string(kDeepestCalls) +
         " calls of SUBs and FUNCTIONs inside each other");
  }
  for (std::size_t i = 0; i < count; ++i) {
    const VariableValue& argument = frame.Slot(i);
    if (IsTextName(definition.items[i]->name) != HoldsText(argument)) [[unlikely]]
      FailParameter(std::string(prefix) + name, i, argument);
  }
  frame.Enter();
  const Flow flow = RunBlock(definition.body);
  line_ = line;
  frame.PutBack();
  return flow;
}

bool Interpreter::HoldsText(const VariableValue& value) {
  return value.kind == VariableKind::Text ||
         (value.kind == VariableKind::Object && value.object->typeId == kTextArrayTypeId);
}

void Interpreter::FailParameter(const std::string& who, std::size_t i, const VariableValue& argument) {
  FailArgument(who, i + 1, HoldsText(argument) ? "a number or an object" : "a text",
               DescribeHeld(argument.kind, argument.object));
}

void Interpreter::RunCallSub(const Stmt& statement) {
  RunCalled(program_->Sub(statement.sub), statement.items, statement.line, "CALL ", statement.name);
}

Interpreter::Flow Interpreter::RunReturn(const Stmt& statement) {
  if (!statement.value) return Flow::Return;  // a SUB's
  double number = 0;
  std::optional<Value> other;
  const bool isNumber = Eval(*statement.value, number, other);
  line_ = statement.line;
  const bool text = IsTextName(statement.name);
  if (isNumber ? text : text != HoldsText(*other)) {
    Fail("FUNCTION " + statement.name + " gives " +
         (text ? "a text" : "a number or an object (names of text functions end in $)") + ", not " +
         (isNumber ? std::string("a number") : Describe(*other)));
  }
  returned_.given = true;
  returned_.isNumber = isNumber;
  returned_.number = number;
  if (!isNumber) returned_.other = std::move(other);
  return Flow::Return;
}

bool Interpreter::CallFunction(const Expr& call, double& number, std::optional<Value>& other) {
  const Stmt& definition = program_->Function(call.function);
  returned_.given = false;
  RunCalled(definition, call.operands, line_, "", call.name);
  if (!returned_.given) {
    line_ = definition.endLine;
    Fail("FUNCTION " + definition.name + " ended without RETURN");
  }
  returned_.given = false;
  if (returned_.isNumber) {
    number = returned_.number;
    return true;
  }
  other = std::move(returned_.other);
  returned_.other.reset();
  return false;
}

}  // namespace host::macro

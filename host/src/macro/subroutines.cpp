// CALL name(arguments), and a FUNCTION's call name(arguments) inside an
// expression: runs a SUB or a FUNCTION with its parameters set to the values
// of the arguments. A parameter is a variable of the SUB alone (see
// program.hpp); what it held before the call, in a call further out of the
// same SUB, is put back when the call ends, however it ends (an error a TRY
// outside catches too), so every call has its own parameters. Every other
// variable is the macro's own.
#include "host/text_names.hpp"
#include "macro/interpreter.hpp"

namespace host::macro {
namespace {
// Deeper than this, a SUB or FUNCTION calling itself is taken to be running away.
constexpr int kDeepestCalls = 200;
}  // namespace

// What a call put on the interpreter's stack goes when it ends, and once its
// parameters are set, what they held before is put back.
class Interpreter::CallFrame {
 public:
  CallFrame(Interpreter& interpreter, const Stmt& definition)
      : in_(interpreter), definition_(definition), base_(interpreter.frames_.size()) {}
  CallFrame(const CallFrame&) = delete;
  CallFrame& operator=(const CallFrame&) = delete;
  ~CallFrame() {
    if (entered_) {
      --in_.callDepth_;
      try {
        PutBack();
      } catch (...) {
        // Only while an error leaves the call: that error is the one told.
      }
    }
    in_.frames_.resize(base_);
  }

  std::size_t base() const { return base_; }

  // The parameters are being set: from here on they are put back.
  void Enter() {
    entered_ = true;
    ++in_.callDepth_;
  }

  // The parameters hold again what they held before the call.
  void PutBack() {
    if (!entered_ || putBack_) return;
    putBack_ = true;
    const std::size_t count = definition_.items.size();
    for (std::size_t i = 0; i < count; ++i) {
      const Expr& parameter = *definition_.items[i];
      std::optional<Value>& before = in_.frames_[base_ + count + i];
      if (before) {
        in_.Store(in_.PlaceOf(parameter.variable), parameter.name, std::move(*before));
      } else {
        in_.processor_.EraseVariable(in_.PlaceOf(parameter.variable));
      }
    }
  }

 private:
  Interpreter& in_;
  const Stmt& definition_;
  std::size_t base_;
  bool entered_ = false;
  bool putBack_ = false;
};

Interpreter::Flow Interpreter::RunCalled(const Stmt& definition, const std::vector<ExprPtr>& arguments, int line,
                                         std::string_view prefix, const std::string& name) {
  const std::size_t count = definition.items.size();
  CallFrame frame(*this, definition);
  // On the stack: the arguments, then what the parameters held. The
  // arguments are values of the caller's variables: all are taken before
  // any parameter is set.
  for (const ExprPtr& argument : arguments) frames_.emplace_back(Evaluate(*argument));
  line_ = line;
  // The messages' name is made only when one is given.
  const auto who = [&] { return std::string(prefix) + name; };
  if (callDepth_ >= kDeepestCalls) {
    Fail(who() + ": more than " + std::to_string(kDeepestCalls) + " calls of SUBs and FUNCTIONs inside each other");
  }
  for (std::size_t i = 0; i < count; ++i) {
    const Expr& parameter = *definition.items[i];
    const Value& argument = *frames_[frame.base() + i];
    if (IsTextName(parameter.name) != HoldsText(argument)) {
      FailArgument(who(), i + 1, IsTextName(parameter.name) ? "a text" : "a number or an object", Describe(argument));
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    const Variable* before = PlaceOf(definition.items[i]->variable).get();
    frames_.push_back(before ? std::optional<Value>(ValueOf(*before)) : std::nullopt);
  }
  frame.Enter();
  for (std::size_t i = 0; i < count; ++i) {
    const Expr& parameter = *definition.items[i];
    Store(PlaceOf(parameter.variable), parameter.name, std::move(*frames_[frame.base() + i]));
  }
  const Flow flow = RunBlock(definition.body);
  line_ = line;
  frame.PutBack();
  return flow;
}

void Interpreter::RunCallSub(const Stmt& statement) {
  RunCalled(program_->Sub(statement.sub), statement.items, statement.line, "CALL ", statement.name);
}

Interpreter::Flow Interpreter::RunReturn(const Stmt& statement) {
  if (!statement.value) return Flow::Return;  // a SUB's
  Value value = Evaluate(*statement.value);
  line_ = statement.line;
  if (IsTextName(statement.name) != HoldsText(value)) {
    Fail("FUNCTION " + statement.name + " gives " +
         (IsTextName(statement.name) ? "a text" : "a number or an object (names of text functions end in $)") +
         ", not " + Describe(value));
  }
  returned_ = std::move(value);
  return Flow::Return;
}

Value Interpreter::CallFunction(const Expr& call) {
  const Stmt& definition = program_->Function(call.function);
  returned_.reset();
  const int line = line_;
  RunCalled(definition, call.operands, line, "", call.name);
  if (!returned_) {
    line_ = definition.endLine;
    Fail("FUNCTION " + definition.name + " ended without RETURN");
  }
  Value value = std::move(*returned_);
  returned_.reset();
  return value;
}

}  // namespace host::macro

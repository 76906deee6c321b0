// CALL name(arguments): runs a SUB with its parameters set to the values
// of the arguments. A parameter is a variable of the SUB alone (see
// program.hpp); what it held before the call, in a call further
// out of the same SUB, is put back when the call ends, so every call has
// its own parameters. Every other variable is the macro's own.
#include <vector>

#include "host/text_names.hpp"
#include "macro/interpreter.hpp"

namespace host::macro {
namespace {
// Deeper than this, a SUB calling itself is taken to be running away.
constexpr int kDeepestCalls = 200;
}  // namespace

void Interpreter::RunCallSub(const Stmt& statement) {
  const Stmt& sub = program_->Sub(statement.sub);
  const std::string who = "CALL " + statement.name;
  // The arguments are values of the caller's variables: all are taken
  // before any parameter is set.
  std::vector<Value> arguments;
  arguments.reserve(statement.items.size());
  for (const ExprPtr& item : statement.items) arguments.push_back(Evaluate(*item));
  line_ = statement.line;
  if (callDepth_ >= kDeepestCalls) {
    Fail(who + ": more than " + std::to_string(kDeepestCalls) + " calls of SUBs inside each other");
  }
  // What the parameters held in a call further out of the same SUB.
  std::vector<std::optional<Value>> saved;
  saved.reserve(sub.items.size());
  for (std::size_t i = 0; i < sub.items.size(); ++i) {
    const Expr& parameter = *sub.items[i];
    if (IsTextName(parameter.name) != (arguments[i].kind == Value::Kind::Text)) {
      FailArgument(who, i + 1, IsTextName(parameter.name) ? "a text" : "a number or an object",
                   Describe(arguments[i]));
    }
    const Variable* before = places_[static_cast<std::size_t>(parameter.variable)].get();
    saved.push_back(before ? std::optional<Value>(ValueOf(*before)) : std::nullopt);
  }
  for (std::size_t i = 0; i < sub.items.size(); ++i) {
    const Expr& parameter = *sub.items[i];
    Store(places_[static_cast<std::size_t>(parameter.variable)], parameter.name, std::move(arguments[i]));
  }
  ++callDepth_;
  RunBlock(sub.body);
  --callDepth_;
  line_ = statement.line;
  for (std::size_t i = 0; i < sub.items.size(); ++i) {
    const Expr& parameter = *sub.items[i];
    const std::size_t variable = static_cast<std::size_t>(parameter.variable);
    if (saved[i]) {
      Store(places_[variable], parameter.name, std::move(*saved[i]));
    } else {
      processor_.EraseVariable(program_->variables()[variable]);
    }
  }
}

}  // namespace host::macro

#include "macro/name_check.hpp"

#include <algorithm>

#include "host/names.hpp"
#include "macro/host_command.hpp"

namespace host::macro {
namespace {

class NameChecker {
 public:
  explicit NameChecker(const CommandProcessor& processor) : processor_(processor) {}

  std::optional<SyntaxError> Block(const macro::Block& block) {
    for (const Stmt& s : block) {
      if (auto error = Statement(s)) return error;
    }
    return std::nullopt;
  }

 private:
  std::optional<SyntaxError> Statement(const Stmt& s) {
    if (s.kind == StmtKind::Command && HostCommands().Find(s.name) == nullptr &&
        processor_.FindCommand(s.name) == nullptr) {
      return SyntaxError{s.line, "unknown command " + s.name};
    }
    for (const ExprPtr* e : {&s.value, &s.limit, &s.step}) {
      if (*e) {
        if (auto error = Expression(**e, s.line)) return error;
      }
    }
    for (const ExprPtr& e : s.items) {
      if (auto error = Expression(*e, s.line)) return error;
    }
    for (const Argument& a : s.arguments) {
      if (a.value) {
        if (auto error = Expression(*a.value, s.line)) return error;
      }
    }
    if (auto error = Block(s.body)) return error;
    return Block(s.elseBody);
  }

  std::optional<SyntaxError> Expression(const Expr& e, int line) {
    if (e.kind == ExprKind::MethodCall) {
      const auto& methods = processor_.Methods();
      const bool known =
          std::any_of(methods.begin(), methods.end(), [&](const MethodInfo& m) { return SameName(m.name, e.name); });
      if (!known) return SyntaxError{line, "unknown method " + e.name};
    }
    for (const ExprPtr& operand : e.operands) {
      if (auto error = Expression(*operand, line)) return error;
    }
    for (const Argument& a : e.arguments) {
      if (a.value) {
        if (auto error = Expression(*a.value, line)) return error;
      }
    }
    return std::nullopt;
  }

  const CommandProcessor& processor_;
};

}  // namespace

std::optional<SyntaxError> FindUnknownName(const Program& program, const CommandProcessor& processor) {
  return NameChecker(processor).Block(program.statements);
}

}  // namespace host::macro

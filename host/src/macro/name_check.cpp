/*
 * Walks a program's statements depth first and gives the first command or method name that neither
 * the host's call table nor the processor knows. Block goes through the statements in order,
 * Statement passes the expressions and inner blocks of each one on to Expression and Block, and a
 * found error comes back up through the same calls. Nothing is evaluated or changed.
 */
#include "macro/name_check.hpp"

#include <algorithm>

#include "host/names.hpp"

namespace host::macro {
namespace {

class NameChecker {
 public:
  NameChecker(const CommandProcessor& processor, const HostCallTable& hostCalls)
      : processor_(processor), hostCalls_(hostCalls) {}

  std::optional<SyntaxError> Block(const macro::Block& block) {
    for (const Stmt& s : block) {
      if (auto error = Statement(s)) return error;
    }
    return std::nullopt;
  }

 private:
  std::optional<SyntaxError> Statement(const Stmt& s) {
    if (s.kind == StmtKind::Command && hostCalls_.FindCommand(s.name) == nullptr &&
        processor_.FindCommand(s.name) == nullptr) {
      return SyntaxError{s.line, "unknown command " + s.name};
    }
    std::optional<SyntaxError> error;
    ForEachPart(
        s,
        [&](const Expr& e, int line) {
          // The walk calls this for further parts even after a failure, so the test keeps the
          // first error from being overwritten.
          if (!error) error = Expression(e, line);
        },
        [&](const macro::Block& b) {
          if (!error) error = Block(b);
        });
    return error;
  }

  std::optional<SyntaxError> Expression(const Expr& e, int line) {
    // A call's own name is tested before its operands, so of two unknown names in nested calls the
    // outer one is reported.
    if (e.kind == ExprKind::MethodCall && !KnownMethod(e.name)) return SyntaxError{line, "unknown method " + e.name};
    std::optional<SyntaxError> error;
    ForEachOperand(e, [&](const Expr& operand) {
      if (!error) error = Expression(operand, line);
    });
    return error;
  }

  // A method of some type: the host's own or one a plug-in registered.
  bool KnownMethod(const std::string& name) const {
    if (hostCalls_.KnowsMethod(name)) return true;
    const auto& methods = processor_.Methods();
    return std::any_of(methods.begin(), methods.end(), [&](const MethodInfo& m) { return SameName(m.name, name); });
  }

  const CommandProcessor& processor_;
  const HostCallTable& hostCalls_;
};

}  // namespace

std::optional<SyntaxError> FindUnknownName(const Program& program, const CommandProcessor& processor,
                                           const HostCallTable& hostCalls) {
  return NameChecker(processor, hostCalls).Block(program.statements());
}

}  // namespace host::macro

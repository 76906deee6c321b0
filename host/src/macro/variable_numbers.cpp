#include "macro/variable_numbers.hpp"

#include <string>
#include <unordered_map>

#include "host/names.hpp"
#include "macro/parser.hpp"

namespace host::macro {
namespace {

class Numbering {
 public:
  explicit Numbering(std::vector<std::string>& names) : names_(names) {}

  void Block(macro::Block& block) {
    for (Stmt& s : block) Statement(s);
  }

 private:
  int NumberOf(const std::string& name) {
    std::string key = FoldedName(name);
    // Inside a SUB its parameters are variables of their own.
    if (const auto local = locals_.find(key); local != locals_.end()) key = local->second;
    auto [it, added] = numbers_.try_emplace(std::move(key), static_cast<int>(names_.size()));
    if (added) names_.push_back(it->first);
    return it->second;
  }

  void Statement(Stmt& s) {
    if (s.kind == StmtKind::Sub) return Sub(s);
    if (s.kind == StmtKind::Assign || s.kind == StmtKind::AssignElement || s.kind == StmtKind::For ||
        s.kind == StmtKind::OpenOut) {
      s.variable = NumberOf(s.name);
    }
    ForEachPart(
        s, [this](Expr& e, int) { Expression(e); }, [this](macro::Block& b) { Block(b); });
  }

  // A parameter p of SUB s is the variable "S.P" (a name no macro can
  // write), so that a plug-in given it as a variable name writes the
  // parameter and not a global of the same name.
  void Sub(Stmt& s) {
    const std::string prefix = FoldedName(s.name) + ".";
    for (ExprPtr& parameter : s.items) locals_.emplace(FoldedName(parameter->name), prefix + FoldedName(parameter->name));
    for (ExprPtr& parameter : s.items) Expression(*parameter);
    Block(s.body);
    locals_.clear();
  }

  // Expressions are at most kMaxExpressionDepth deep, so recursion is bounded.
  void Expression(Expr& e) {
    if (e.kind == ExprKind::Variable) e.variable = NumberOf(e.name);
    ForEachOperand(e, [this](Expr& operand) { Expression(operand); });
  }

  std::vector<std::string>& names_;
  std::unordered_map<std::string, int> numbers_;
  std::unordered_map<std::string, std::string> locals_;
};

}  // namespace

void NumberVariables(Program& program) {
  program.variables.clear();
  Numbering(program.variables).Block(program.statements);
}

}  // namespace host::macro

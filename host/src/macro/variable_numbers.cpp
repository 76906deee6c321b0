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
    auto [it, added] = numbers_.try_emplace(FoldedName(name), static_cast<int>(names_.size()));
    if (added) names_.push_back(it->first);
    return it->second;
  }

  void Statement(Stmt& s) {
    if (s.kind == StmtKind::Assign || s.kind == StmtKind::For) s.variable = NumberOf(s.name);
    for (ExprPtr* e : {&s.value, &s.limit, &s.step}) {
      if (*e) Expression(**e);
    }
    for (ExprPtr& e : s.items) Expression(*e);
    for (Argument& a : s.arguments) {
      if (a.value) Expression(*a.value);
    }
    Block(s.body);
    Block(s.elseBody);
  }

  // Expressions are at most kMaxExpressionDepth deep, so recursion is bounded.
  void Expression(Expr& e) {
    if (e.kind == ExprKind::Variable) e.variable = NumberOf(e.name);
    for (ExprPtr& operand : e.operands) Expression(*operand);
    for (Argument& a : e.arguments) {
      if (a.value) Expression(*a.value);
    }
  }

  std::vector<std::string>& names_;
  std::unordered_map<std::string, int> numbers_;
};

}  // namespace

void NumberVariables(Program& program) {
  program.variables.clear();
  Numbering(program.variables).Block(program.statements);
}

}  // namespace host::macro

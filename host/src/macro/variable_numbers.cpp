#include "macro/variable_numbers.hpp"

#include <string>
#include <unordered_map>

#include "host/names.hpp"
#include "host/text_names.hpp"
#include "macro/parser.hpp"

namespace host::macro {
namespace {

// Whether evaluating `e` can call anything: a method (a plug-in's code, which
// may set variables).
bool CallsAnything(const Expr& e) {
  if (e.kind == ExprKind::MethodCall) return true;
  bool calls = false;
  ForEachOperand(e, [&](const Expr& operand) { calls = calls || CallsAnything(operand); });
  return calls;
}

// `t$ = t$ + a + b`: the left spine of '+' ends in the variable assigned,
// and no part added calls anything, so the parts can be added to the text
// where it stands with the same outcome.
bool AppendsToItself(const Stmt& s) {
  if (s.kind != StmtKind::Assign || !IsTextName(s.name)) return false;
  const Expr* e = s.value.get();
  while (e->kind == ExprKind::Binary && e->op == BinaryOp::Add) {
    if (CallsAnything(*e->operands[1])) return false;
    e = e->operands[0].get();
    if (e->kind == ExprKind::Variable) return e->variable == s.variable;
  }
  return false;
}

class Numbering {
 public:
  Numbering(std::vector<std::string>& names, std::size_t& sites) : names_(names), sites_(sites) {}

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
    if (s.kind == StmtKind::Command) s.site = static_cast<int>(sites_++);
    ForEachPart(
        s, [this](Expr& e, int) { Expression(e); }, [this](macro::Block& b) { Block(b); });
    s.appendsInPlace = AppendsToItself(s);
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
    if (e.kind == ExprKind::MethodCall) e.site = static_cast<int>(sites_++);
    ForEachOperand(e, [this](Expr& operand) { Expression(operand); });
  }

  std::vector<std::string>& names_;
  std::size_t& sites_;
  std::unordered_map<std::string, int> numbers_;
  std::unordered_map<std::string, std::string> locals_;
};

}  // namespace

void NumberVariables(Program& program) {
  program.variables.clear();
  program.callSites = 0;
  Numbering(program.variables, program.callSites).Block(program.statements);
}

}  // namespace host::macro

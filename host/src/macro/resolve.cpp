#include "macro/resolve.hpp"

#include <optional>
#include <string>
#include <unordered_map>

#include "host/names.hpp"
#include "host/text_names.hpp"

namespace host::macro {
namespace {

// `t$ = t$ + a + b`: the left spine of '+' ends in the variable assigned,
// and no part added calls anything, so the parts can be added to the text
// where it stands with the same outcome.
bool AppendsToItself(const Stmt& s) {
  if (s.kind != StmtKind::Assign || !IsTextName(s.name)) return false;
  const Expr* e = s.value.get();
  while (e->kind == ExprKind::Binary && e->op == BinaryOp::Add) {
    if (e->operands[1]->calls) return false;
    e = e->operands[0].get();
    if (e->kind == ExprKind::Variable) return e->variable == s.variable;
  }
  return false;
}

}  // namespace

class Resolver {
 public:
  std::variant<Program, SyntaxError> Run(ParseTree tree) {
    program_.statements_ = std::move(tree.statements);
    program_.subs_ = std::move(tree.subs);
    Block(program_.statements_);
    if (error_) return *error_;
    return std::move(program_);
  }

 private:
  void Block(macro::Block& block) {
    for (Stmt& s : block) {
      if (!error_) Statement(s);
    }
  }

  int NumberOf(const std::string& name) {
    std::string key = FoldedName(name);
    // Inside a SUB its parameters are variables of their own.
    if (const auto local = locals_.find(key); local != locals_.end()) key = local->second;
    auto [it, added] = numbers_.try_emplace(std::move(key), static_cast<int>(program_.variables_.size()));
    if (added) program_.variables_.push_back(it->first);
    return it->second;
  }

  int NewSite() { return static_cast<int>(program_.callSites_++); }

  void Statement(Stmt& s) {
    if (s.kind == StmtKind::Sub) return Sub(s);
    if (s.kind == StmtKind::CallSub) FindSub(s);
    if (s.kind == StmtKind::Assign || s.kind == StmtKind::AssignElement || s.kind == StmtKind::For ||
        s.kind == StmtKind::OpenOut) {
      s.variable = NumberOf(s.name);
    }
    if (s.kind == StmtKind::Command) s.site = NewSite();
    ForEachPart(
        s, [this](Expr& e, int) { Expression(e); }, [this](macro::Block& b) { Block(b); });
    s.appendsInPlace = AppendsToItself(s);
  }

  // A CALL names a SUB that may stand after it: the whole macro has been
  // read, so each CALL finds its SUB here and is checked against it.
  void FindSub(Stmt& call) {
    for (std::size_t i = 0; i < program_.subs_.size(); ++i) {
      const Stmt& sub = program_.statements_[program_.subs_[i]];
      if (!SameName(sub.name, call.name)) continue;
      if (sub.items.size() != call.items.size()) {
        error_ = SyntaxError{call.line, "CALL " + call.name + ": the SUB on line " + std::to_string(sub.line) +
                                            " takes " + std::to_string(sub.items.size()) + " argument" +
                                            (sub.items.size() == 1 ? "" : "s") + ", found " +
                                            std::to_string(call.items.size())};
        return;
      }
      call.sub = static_cast<int>(i);
      return;
    }
    error_ = SyntaxError{call.line, "CALL of an unknown SUB " + call.name};
  }

  // A parameter p of SUB s is the variable "S.P" (a name no macro can
  // write), so that a plug-in given it as a variable name writes the
  // parameter and not a global of the same name.
  void Sub(Stmt& s) {
    const std::string prefix = FoldedName(s.name) + ".";
    for (ExprPtr& parameter : s.items) {
      locals_.emplace(FoldedName(parameter->name), prefix + FoldedName(parameter->name));
    }
    for (ExprPtr& parameter : s.items) Expression(*parameter);
    Block(s.body);
    locals_.clear();
  }

  // Expressions are at most kMaxExpressionDepth deep, so recursion is bounded.
  void Expression(Expr& e) {
    if (e.kind == ExprKind::Variable) e.variable = NumberOf(e.name);
    if (e.kind == ExprKind::MethodCall) {
      e.site = NewSite();
      e.calls = true;
    }
    ForEachOperand(e, [&](Expr& operand) {
      Expression(operand);
      e.calls = e.calls || operand.calls;
    });
  }

  Program program_;
  std::unordered_map<std::string, int> numbers_;
  std::unordered_map<std::string, std::string> locals_;
  std::optional<SyntaxError> error_;
};

std::variant<Program, SyntaxError> Resolve(ParseTree tree) { return Resolver().Run(std::move(tree)); }

}  // namespace host::macro

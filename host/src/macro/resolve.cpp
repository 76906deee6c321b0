#include "macro/resolve.hpp"

#include <optional>
#include <string>
#include <unordered_map>

#include "host/names.hpp"
#include "host/text_names.hpp"
#include "macro/compile_numbers.hpp"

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
    program_.functions_ = std::move(tree.functions);
    program_.lines_ = std::move(tree.lines);
    Block(program_.statements_);
    if (error_) return *error_;
    CompileNumberCode(program_.statements_);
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
    if (s.kind == StmtKind::Sub || s.kind == StmtKind::Function) return Definition(s);
    if (s.kind == StmtKind::CallSub) FindSub(s);
    if (s.kind == StmtKind::Assign || s.kind == StmtKind::AssignElement || s.kind == StmtKind::For ||
        s.kind == StmtKind::OpenOut || s.kind == StmtKind::Sort || s.kind == StmtKind::OpenIn ||
        s.kind == StmtKind::ReadLine) {
      s.variable = NumberOf(s.name);
    }
    if (s.kind == StmtKind::Command) s.site = NewSite();
    ForEachPart(
        s, [this](Expr& e, int line) { Expression(e, line); }, [this](macro::Block& b) { Block(b); });
    s.appendsInPlace = AppendsToItself(s);
  }

  // The position in `definitions` of the one named `name`, or -1.
  int Find(const std::vector<std::size_t>& definitions, const std::string& name) const {
    for (std::size_t i = 0; i < definitions.size(); ++i) {
      if (SameName(program_.statements_[definitions[i]].name, name)) return static_cast<int>(i);
    }
    return -1;
  }

  // "the SUB on line 3 takes 1 argument, found 2" for a call on `line`, or
  // nothing when the count fits.
  std::optional<std::string> CountMisfit(const Stmt& definition, std::size_t given, int line) const {
    const std::size_t wanted = definition.items.size();
    if (wanted == given) return std::nullopt;
    return "the " + std::string(definition.kind == StmtKind::Sub ? "SUB" : "FUNCTION") + " on " +
           program_.lines_.LineName(definition.line, line) + " takes " + std::to_string(wanted) + " argument" +
           (wanted == 1 ? "" : "s") + ", found " + std::to_string(given);
  }

  // The first error is the one told, on its file's own line.
  void Refuse(int line, std::string message) {
    if (!error_) error_ = ErrorAt(program_.lines_, line, std::move(message));
  }

  // A CALL names a SUB that may stand after it: the whole macro has been
  // read, so each CALL finds its SUB here and is checked against it.
  void FindSub(Stmt& call) {
    call.sub = Find(program_.subs_, call.name);
    if (call.sub < 0) {
      Refuse(call.line, Find(program_.functions_, call.name) >= 0
                            ? "CALL " + call.name + ": " + call.name +
                                  " is a FUNCTION; its value is used in an expression (x = " + call.name + "(...))"
                            : "CALL of an unknown SUB " + call.name);
      return;
    }
    if (auto misfit = CountMisfit(program_.Sub(call.sub), call.items.size(), call.line)) {
      Refuse(call.line, "CALL " + call.name + ": " + *misfit);
    }
  }

  // A call of the macro's own FUNCTION, which may stand after it.
  void FindFunction(Expr& call, int line) {
    call.function = Find(program_.functions_, call.name);
    if (call.function < 0) {
      Refuse(line, Find(program_.subs_, call.name) >= 0 ? call.name + " is a SUB, which gives no value; CALL it"
                                                        : "unknown function " + call.name);
      return;
    }
    if (auto misfit = CountMisfit(program_.Function(call.function), call.operands.size(), line)) {
      Refuse(line, call.name + ": " + *misfit);
    }
  }

  // A parameter p of SUB or FUNCTION s is the variable "S.P" (a name no
  // macro can write), so that a plug-in given it as a variable name writes
  // the parameter and not a global of the same name.
  void Definition(Stmt& s) {
    const std::string prefix = FoldedName(s.name) + ".";
    for (ExprPtr& parameter : s.items) {
      locals_.emplace(FoldedName(parameter->name), prefix + FoldedName(parameter->name));
    }
    for (ExprPtr& parameter : s.items) Expression(*parameter, s.line);
    Block(s.body);
    locals_.clear();
  }

  // Expressions are at most kMaxExpressionDepth deep, so recursion is bounded.
  void Expression(Expr& e, int line) {
    if (e.kind == ExprKind::Variable) e.variable = NumberOf(e.name);
    if (e.kind == ExprKind::MethodCall) {
      e.site = NewSite();
      e.calls = true;
    }
    if (e.kind == ExprKind::Call) {
      if (!error_) FindFunction(e, line);
      e.calls = true;
    }
    ForEachOperand(e, [&](Expr& operand) {
      Expression(operand, line);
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

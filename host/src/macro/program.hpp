#pragma once
// A macro ready to run. Only the resolve step makes one (resolve.hpp), so a
// program that runs is resolved through and through: each variable reference
// carries its variable's number, each CALL its SUB, each command and method
// call its call site. The interpreter finds what a node refers to by that
// number alone, never by a name.
#include <cstddef>
#include <string>
#include <vector>

#include "macro/ast.hpp"

namespace host::macro {

class Program {
 public:
  Program(Program&&) = default;
  Program& operator=(Program&&) = default;

  const Block& statements() const { return statements_; }
  // The SUB statement numbered `sub` (Stmt::sub of a CALL).
  const Stmt& Sub(int sub) const { return statements_[subs_[static_cast<std::size_t>(sub)]]; }
  // The FUNCTION statement numbered `function` (Expr::function of a Call).
  const Stmt& Function(int function) const { return statements_[functions_[static_cast<std::size_t>(function)]]; }
  // Every variable the macro names, once, in upper case, by number. A SUB's
  // or a FUNCTION's parameter is a variable of its own, named
  // "SUB.PARAMETER", which no macro can write.
  const std::vector<std::string>& variables() const { return variables_; }
  // How many commands and method calls the macro holds: each is a call site
  // whose resolved callee and argument objects a run keeps.
  std::size_t callSites() const { return callSites_; }
  // The file and line of each statement's `line` (source_lines.hpp).
  const SourceLines& lines() const { return lines_; }

 private:
  friend class Resolver;
  Program() = default;

  Block statements_;
  std::vector<std::size_t> subs_;  // positions in statements_
  std::vector<std::size_t> functions_;
  SourceLines lines_;
  std::vector<std::string> variables_;
  std::size_t callSites_ = 0;
};

}  // namespace host::macro

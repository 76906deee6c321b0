#pragma once
// The parsed form of a macro: statements with their line numbers, blocks
// nested inside IF, FOR, WHILE and SUB, and expression trees.
#include <memory>
#include <string>
#include <vector>

#include "macro/binary_op.hpp"
#include "macro/number_code.hpp"
#include "macro/source_lines.hpp"

namespace host::macro {

enum class ExprKind {
  Number,        // `number`
  Text,          // `text`
  Variable,      // `name`: the variable `variable`
  ArrayLiteral,  // `operands`: the elements
  Index,         // `operands[0]` [ `operands[1]` ]
  Negate,        // - `operands[0]`
  Not,           // NOT `operands[0]`
  Binary,        // `operands[0]` `op` `operands[1]`
  MethodCall,    // `operands[0]`.`name`(`arguments`): the call site `site`
  Function,      // `name`(`operands`): the function `function` of functions.hpp
  Call,          // `name`(`operands`): the macro's FUNCTION `function` (Program::Function)
};

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

// One position of a command's or method's argument list. `value` is null
// where the macro left the argument out.
struct Argument {
  ExprPtr value;
};

// What a node refers to is a number, given once: a function's row by the
// parser, a variable's number and a method call's site by the resolve step
// (resolve.hpp); nothing is looked up by `name` while the macro runs but a
// method, which its call site finds by name for the type of the object it
// is called on. `name` keeps the spelling for messages, and for a command
// that is given the variable's name.
struct Expr {
  ExprKind kind = ExprKind::Number;
  double number = 0;
  std::string text;  // a Text's content
  std::string name;  // a Variable's, method's or function's name, as written
  int variable = -1;  // a Variable's number in Program::variables()
  int function = -1;  // a Function's place in the function table
  int site = -1;      // a MethodCall's number among the program's call sites
  BinaryOp op = BinaryOp::Add;
  // Evaluating it may call a method (a plug-in's code, which may set
  // variables and take references) or a FUNCTION; set by the resolve step.
  bool calls = false;
  std::vector<ExprPtr> operands;
  std::vector<Argument> arguments;
  int depth = 1;  // height of the tree below and including this node
  // Its value as the numeric fast path makes it (number_code.hpp), where
  // the resolve step found it made of numbers alone; empty elsewhere, and
  // in every expression inside one that has it.
  std::vector<NumberStep> code;
};

enum class StmtKind {
  Assign,         // `name` = `value`
  AssignElement,  // `name` [ `index` ] = `value`
  Print,          // PRINT `items`
  Command,        // `name` `arguments`
  Call,           // a method call whose value is not kept: `value`
  If,             // IF `value` THEN `body` { ELSEIF `elseIfs` } [ELSE `elseBody`] ENDIF
  For,            // FOR `name` = `value` TO `limit` [STEP `step`] `body` NEXT
  While,          // WHILE `value` `body` ENDWHILE
  Exit,           // EXIT FOR or EXIT WHILE: `exits` names the loop
  Sub,            // SUB `name`(`items`: the parameters, as Variables) `body` ENDSUB
  CallSub,        // CALL `name`(`items`): the SUB `sub` (Program::Sub)
  Return,         // RETURN [`value`]: `name` is the FUNCTION's (none: a SUB's)
  OpenOut,        // OPENOUT `name`, `value` [, `limit`: the line-end form]
  WriteLine,      // WRITELINE `value`, `items`
  WriteCsv,       // WRITECSV `value`, `items`
  CloseOut,       // CLOSEOUT `value`
  Try,            // TRY `body` CATCH `elseBody` ENDTRY
  Function,       // FUNCTION `name`(`items`: the parameters, as Variables) `body` ENDFUNCTION
  Sort,           // SORT `name`
  OpenIn,         // OPENIN `name`, `value`
  ReadLine,       // READLINE `value`, `name`
  CloseIn,        // CLOSEIN `value`
};

enum class LoopKind { For, While };

struct Stmt;
using Block = std::vector<Stmt>;

// One ELSEIF of an IF: its own line, condition and block.
struct ElseIf {
  int line = 0;
  ExprPtr condition;
  Block body;
};

struct Stmt {
  StmtKind kind = StmtKind::Print;
  int line = 0;
  int endLine = 0;    // a block's closing line
  std::string name;   // as written: a variable's, a SUB's or a command's name
  int variable = -1;  // the variable `name` names: its number in Program::variables()
  ExprPtr value;
  ExprPtr limit;
  ExprPtr step;
  ExprPtr index;
  std::vector<ExprPtr> items;
  std::vector<Argument> arguments;
  Block body;
  std::vector<ElseIf> elseIfs;
  Block elseBody;
  LoopKind exits = LoopKind::For;
  int sub = -1;
  int site = -1;  // a Command's number among the program's call sites
  // An Assign `name$ = name$ + a + ...` whose added parts call nothing:
  // the parts are added to the variable's text in place.
  bool appendsInPlace = false;
};

// A macro as the parser reads it, before the resolve step.
struct ParseTree {
  Block statements;
  // The SUB and the FUNCTION statements of `statements` (they stand at its
  // top level), by their positions there.
  std::vector<std::size_t> subs;
  std::vector<std::size_t> functions;
  // The files the lines come from: the macro and what it includes.
  SourceLines lines;
};

// Calls `visit(expression, line)` for each expression a statement holds
// directly (not those of the blocks inside it), and `enter` for each of its
// blocks. An ELSEIF's condition has the ELSEIF's line.
template <typename S, typename VisitExpr, typename EnterBlock>
void ForEachPart(S& s, VisitExpr&& visit, EnterBlock&& enter) {
  for (auto* e : {&s.value, &s.limit, &s.step, &s.index}) {
    if (*e) visit(**e, s.line);
  }
  for (auto& e : s.items) visit(*e, s.line);
  for (auto& a : s.arguments) {
    if (a.value) visit(*a.value, s.line);
  }
  enter(s.body);
  for (auto& branch : s.elseIfs) {
    visit(*branch.condition, branch.line);
    enter(branch.body);
  }
  enter(s.elseBody);
}

// Calls `visit` for each operand and argument of an expression.
template <typename E, typename VisitExpr>
void ForEachOperand(E& e, VisitExpr&& visit) {
  for (auto& operand : e.operands) visit(*operand);
  for (auto& a : e.arguments) {
    if (a.value) visit(*a.value);
  }
}

}  // namespace host::macro

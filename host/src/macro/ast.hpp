#pragma once
// The parsed form of a macro: statements with their line numbers, blocks
// nested inside IF and FOR, and expression trees.
#include <memory>
#include <string>
#include <vector>

namespace host::macro {

enum class ExprKind {
  Number,      // `number`
  Text,        // `text`
  Variable,    // `name`
  ArrayLiteral,  // `operands`: the elements
  Index,       // `operands[0]` [ `operands[1]` ]
  Length,      // LEN(`operands[0]`)
  Negate,      // - `operands[0]`
  Not,         // NOT `operands[0]`
  Binary,      // `operands[0]` `op` `operands[1]`
  MethodCall,  // `operands[0]`.`name`(`arguments`)
};

enum class BinaryOp { Add, Subtract, Multiply, Divide, Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, And, Or };

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

// One position of a command's or method's argument list. `value` is null
// where the macro left the argument out.
struct Argument {
  ExprPtr value;
};

struct Expr {
  ExprKind kind = ExprKind::Number;
  double number = 0;
  std::string text;  // a Text's content
  std::string name;  // a Variable's or method's name, as written
  int variable = -1;  // a Variable's number in Program::variables
  BinaryOp op = BinaryOp::Add;
  std::vector<ExprPtr> operands;
  std::vector<Argument> arguments;
  int depth = 1;  // height of the tree below and including this node
};

enum class StmtKind {
  Assign,   // `name` = `value`
  Print,    // PRINT `items`
  Command,  // `name` `arguments`
  Call,     // a method call whose value is not kept: `value`
  If,       // IF `value` THEN `body` [ELSE `elseBody`] ENDIF
  For,      // FOR `name` = `value` TO `limit` [STEP `step`] `body` NEXT
};

struct Stmt;
using Block = std::vector<Stmt>;

struct Stmt {
  StmtKind kind = StmtKind::Print;
  int line = 0;
  std::string name;
  int variable = -1;  // an Assign's or For's variable: its number in Program::variables
  ExprPtr value;
  ExprPtr limit;
  ExprPtr step;
  std::vector<ExprPtr> items;
  std::vector<Argument> arguments;
  Block body;
  Block elseBody;
};

struct Program {
  Block statements;
  // Every variable the macro names, once, in upper case; the statements and
  // expressions refer to them by their number here, so that a run resolves
  // each name once (see variable_numbers.hpp).
  std::vector<std::string> variables;
};

}  // namespace host::macro

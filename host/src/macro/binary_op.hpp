#pragma once
// The binary operators of the language, as the parser reads them and the
// arithmetic (arithmetic.hpp) and the evaluator apply them.

namespace host::macro {

enum class BinaryOp {
  Add,
  Subtract,
  Multiply,
  Divide,
  Mod,
  Equal,
  NotEqual,
  Less,
  LessEqual,
  Greater,
  GreaterEqual,
  And,
  Or,
};

}  // namespace host::macro

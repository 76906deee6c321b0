#pragma once
// The compile step of the numeric fast path (number_code.hpp), the last
// part of the resolve step.
#include "macro/ast.hpp"

namespace host::macro {

// Gives each expression of `statements` whose value is made of numbers
// alone, and is more than a number or a variable, its code (Expr::code);
// the expressions inside it get none. The variables and functions of the
// expressions must be resolved.
void CompileNumberCode(Block& statements);

}  // namespace host::macro

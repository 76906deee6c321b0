#pragma once
// Gives every variable a macro names one number, shared by all spellings of
// the name (names are not case-sensitive), and writes it into each
// reference: a Variable expression, an assignment, a loop counter, a SUB's
// parameter. The interpreter then finds a variable by its number instead of
// by its name. In the same walk each command and method call gets its call
// site's number, and an assignment that only adds to its own text is marked
// to append in place.
#include "macro/ast.hpp"

namespace host::macro {

void NumberVariables(Program& program);

}  // namespace host::macro

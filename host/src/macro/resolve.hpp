#pragma once
// The resolve step between the parser and the interpreter, the one way from
// a parse tree to a Program (program.hpp). It gives every variable the macro
// names one number, shared by all spellings of the name (names are not
// case-sensitive), and writes it into each reference: a Variable expression,
// an assignment, a loop counter, a SUB's parameter. Each CALL is given its
// SUB (which may stand after it) and checked against its parameters; each
// command and method call gets its call site's number. On the way it marks
// each expression that may call a method, and each assignment that only adds
// to its own text, which then appends in place; last, each expression made
// of numbers alone gets its code (compile_numbers.hpp).
#include <variant>

#include "macro/ast.hpp"
#include "macro/parser.hpp"
#include "macro/program.hpp"

namespace host::macro {

// The program, or the first CALL that fits no SUB.
std::variant<Program, SyntaxError> Resolve(ParseTree tree);

}  // namespace host::macro

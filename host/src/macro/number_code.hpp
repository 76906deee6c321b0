#pragma once
// The numeric fast path: an expression of numbers alone, compiled once into
// a short stack code that the interpreter runs without making a Value, a
// reference or a frame for its steps. Such an expression reads variables
// and array elements and calls the functions of numbers (ABS, INT, MIN...),
// and nothing else, so running it has no effect but its value; where it
// meets what it does not take (a variable holding no number, an index
// outside its array, a division by zero, a function that refuses its
// argument), it gives up, and the one evaluator evaluates the same
// expression from the start, with every rule and message in their one
// place. The steps use those rules' own functions: the arithmetic of
// arithmetic.hpp, the functions' handlers, the array position of
// number_arrays.hpp. The resolve step compiles them (compile_numbers.hpp).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "macro/binary_op.hpp"

namespace host::macro {

// Each step takes its operands from the top of the stack and leaves its
// value there; "the variable" is the one numbered `index`.
enum class NumberOp : std::uint8_t {
  Constant,          // `constant`
  Variable,          // the number the variable holds
  Binary,            // the two on top, `binary` of them
  BinaryVariable,    // the top `binary` the variable's number
  BinaryConstant,    // the top `binary` `constant`
  VariableConstant,  // the variable's number `binary` `constant`, a value of its own
  VariableVariable,  // the variable's number `binary` that of variable `other`, a value of its own
  Negate,            // - the top
  Not,               // NOT the top
  AndJump,           // the top 0: it stays 0, on to step `index`; else it goes
  OrJump,            // the top not 0: it becomes 1, on to step `index`; else it goes
  Truth,             // the top not 0: 1, else 0
  Function,          // the function `index` (functions.hpp) of the `count` on top
  Element,           // the element the top names of the array of numbers in the variable
  Length,            // the length of what the variable holds (a text's bytes, an array's elements)
};

struct NumberStep {
  NumberOp op = NumberOp::Constant;
  BinaryOp binary = BinaryOp::Add;
  std::uint16_t count = 0;  // a Function's arguments
  std::int32_t index = -1;
  std::int32_t other = -1;  // a VariableVariable's second variable
  double constant = 0;
};

// The most values the stack of a code holds at once; an expression that
// needs more (a MIN of very many arguments) takes the evaluator's way.
inline constexpr int kNumberStackDepth = 64;

}  // namespace host::macro

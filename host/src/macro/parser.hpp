#pragma once
// Reads a whole macro text into a Program, through the resolve step
// (resolve.hpp), or gives the first syntax error with its line. Nesting is
// bounded, so that no input can exhaust the stack: a deeper expression or
// block nesting is a syntax error.
#include <string>
#include <string_view>
#include <variant>

#include "macro/program.hpp"

namespace host::macro {

inline constexpr int kMaxExpressionDepth = 64;
inline constexpr int kMaxBlockDepth = 32;

struct SyntaxError {
  int line = 0;
  std::string message;
};

std::variant<Program, SyntaxError> ParseMacro(std::string_view source);

}  // namespace host::macro

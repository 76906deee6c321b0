#pragma once
// Splits one line of a macro into tokens. A ';' outside a text starts a
// comment that runs to the end of the line.
#include <string>
#include <string_view>
#include <variant>

#include "macro/token.hpp"

namespace host::macro {

struct LexError {
  std::string message;
};

std::variant<TokenLine, LexError> TokenizeLine(std::string_view line);

}  // namespace host::macro

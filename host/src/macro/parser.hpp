#pragma once
// Reads a whole macro text into a Program, through the resolve step
// (resolve.hpp), or gives the first syntax error with its file and line.
// Nesting is bounded, so that no input can exhaust the stack: a deeper
// expression, block or INCLUDE nesting is a syntax error.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "macro/program.hpp"

namespace host::macro {

inline constexpr int kMaxExpressionDepth = 64;
inline constexpr int kMaxBlockDepth = 32;
inline constexpr int kMaxIncludeDepth = 16;

struct SyntaxError {
  SyntaxError() = default;
  // Brace-made as {line, message} where the file is the macro itself.
  SyntaxError(int onLine, std::string text, std::string inFile = {})
      : line(onLine), message(std::move(text)), file(std::move(inFile)) {}

  int line = 0;  // the file's own line
  std::string message;
  std::string file;  // how messages name the file; empty for the macro itself
};

// The error on program line `line` (source_lines.hpp), named by its file
// and the file's own line.
SyntaxError ErrorAt(const SourceLines& lines, int line, std::string message);

// A macro file as the parser reads it.
struct SourceFile {
  std::string shown;     // how messages name it
  std::string identity;  // the same for every way of naming the one file
  std::string folder;    // where the files it includes are looked for first
  std::string text;      // without a byte-order mark
};

// The file `name` names in an INCLUDE of the file `from`, or why there is none.
using IncludeFinder =
    std::function<std::variant<SourceFile, std::string>(std::string_view name, const SourceFile& from)>;

// A macro whose INCLUDEs `finder` finds.
std::variant<Program, SyntaxError> ParseMacro(const SourceFile& macro, const IncludeFinder& finder);
// A macro text that includes nothing: an INCLUDE in it is a syntax error.
std::variant<Program, SyntaxError> ParseMacro(std::string_view source);

}  // namespace host::macro

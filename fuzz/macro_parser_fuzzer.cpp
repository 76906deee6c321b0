// Any macro text parses to a program or to a syntax error with a line in
// range; nesting never exhausts the stack. Every file it INCLUDEs is the
// same text again, under the name it gives, so includes nest, repeat and
// make cycles.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "macro/parser.hpp"

namespace {

int CountLines(std::string_view text) {
  int lines = 1;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto result = host::macro::ParseMacro(text);
  if (const auto* error = std::get_if<host::macro::SyntaxError>(&result)) {
    if (error->line < 1 || error->line > CountLines(text) || error->message.empty()) std::abort();
  }
  const host::macro::SourceFile macro{"m.mac", "m.mac", "", std::string(text)};
  auto included = host::macro::ParseMacro(macro, [&](std::string_view name, const host::macro::SourceFile&) {
    return std::variant<host::macro::SourceFile, std::string>(
        host::macro::SourceFile{std::string(name), std::string(name), "", std::string(text)});
  });
  if (const auto* error = std::get_if<host::macro::SyntaxError>(&included)) {
    if (error->line < 1 || error->line > CountLines(text) || error->message.empty()) std::abort();
  }
  return 0;
}

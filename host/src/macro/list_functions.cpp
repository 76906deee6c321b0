// The functions that make arrays of texts: ARRAY$ (n empty texts) and
// SPLIT$ (the fields of a text).
#include <string>
#include <vector>

#include "macro/functions.hpp"

namespace host::macro {

FunctionResult EmptyTexts(std::span<const FunctionArgument> args) {
  FunctionResult error;
  if (!WholeInRange(args, 0, 0, kLargestArray, error)) return error;
  return FunctionResult::OfTexts(std::vector<std::string>(static_cast<std::size_t>(args[0].number)));
}

// One field more than there are separators: "a,b,,c" has 4, "" has one,
// the empty text.
FunctionResult Split(std::span<const FunctionArgument> args) {
  const std::string_view text = args[0].text;
  const std::string_view separator = args[1].text;
  if (separator.empty()) return FunctionResult::Failed(ArgumentError(1, "the separator is an empty text"));
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    fields.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) break;
    start = at + separator.size();
  }
  return FunctionResult::OfTexts(std::move(fields));
}

}  // namespace host::macro

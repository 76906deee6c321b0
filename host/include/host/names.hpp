#pragma once
// Names of commands, methods, object types, variables and the macro
// language's own words are compared without regard to case. This is the one
// rule for it: ASCII letters fold to upper case and every other byte stands
// as it is, never through the C locale, so that a name means the same
// wherever the host runs.
#include <cstddef>
#include <string>
#include <string_view>

namespace host {

constexpr char FoldNameByte(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The name's one spelling: how maps of names are keyed.
inline std::string FoldedName(std::string_view name) {
  std::string key(name);
  for (char& c : key) c = FoldNameByte(c);
  return key;
}

// The same folding towards lower case, for names a format keeps and shows
// in lower case (the column names of a CSV table).
constexpr char LowerNameByte(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
inline std::string LowerCaseName(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = LowerNameByte(c);
  return lower;
}

// Compared in place: nothing is made.
constexpr bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldNameByte(a[i]) != FoldNameByte(b[i])) return false;
  }
  return true;
}

// A null name reads as the empty one (which names nothing).
inline std::string_view NameOf(const char* name) { return name != nullptr ? std::string_view(name) : std::string_view{}; }

}  // namespace host

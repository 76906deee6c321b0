#pragma once
// Macro names are compared without regard to (ASCII) case.
#include <string>
#include <string_view>

namespace host {

inline std::string UpperName(std::string_view name) {
  std::string key(name);
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

inline bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// A null name reads as the empty one (which names nothing).
inline std::string_view NameOf(const char* name) { return name != nullptr ? std::string_view(name) : std::string_view{}; }

}  // namespace host

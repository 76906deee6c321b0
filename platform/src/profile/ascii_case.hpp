#pragma once
// Profile names compare without regard to case. Only ASCII letters fold:
// names are byte strings, and other bytes compare as they are.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform::profile {

inline char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a == b) return true;  // the usual case: spelt alike
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

// A short hash of the folded name, for a quick first comparison.
inline std::uint32_t FoldedHash32(std::string_view s) {
  std::uint32_t h = 2166136261u;
  for (char c : s) {
    h ^= static_cast<unsigned char>(FoldCase(c));
    h *= 16777619u;
  }
  return h;
}

// Blanks around names and values do not count.
inline std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace platform::profile

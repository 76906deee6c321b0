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

struct CaseInsensitiveHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept {
    std::size_t h = 14695981039346656037ull;  // FNV-1a over the folded bytes
    for (char c : s) {
      h ^= static_cast<unsigned char>(FoldCase(c));
      h *= 1099511628211ull;
    }
    return h;
  }
};

struct CaseInsensitiveEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept { return EqualsIgnoringCase(a, b); }
};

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

#pragma once
// A text field of fixed size inside its record, as the older-host variant
// keeps the Sorvex file: every write is the host's bounded copy lstrncpyz at
// one character less than the field, so a longer text is cut and the field
// is never written past.
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include "hostapi/pellimar.hpp"

namespace quillet {

template <std::size_t Size>
class FixedText {
 public:
  static_assert(Size >= 1);
  static constexpr int kLimit = static_cast<int>(Size - 1);

  FixedText() { text_[0] = '\0'; }
  FixedText(const FixedText&) = default;
  FixedText& operator=(const FixedText&) = default;

  FixedText& operator=(std::string_view text) {
    // The copy needs a terminated source; the view may not be one.
    const std::string source(text.substr(0, Size));
    lstrncpyz(text_, source.c_str(), kLimit);
    return *this;
  }
  const char* c_str() const { return text_; }
  std::string_view view() const { return std::string_view(text_); }
  operator std::string_view() const { return view(); }
  bool empty() const { return text_[0] == '\0'; }
  void clear() { text_[0] = '\0'; }

  friend bool operator==(const FixedText& a, const FixedText& b) { return a.view() == b.view(); }
  friend bool operator==(const FixedText& a, std::string_view b) { return a.view() == b; }
  friend std::ostream& operator<<(std::ostream& out, const FixedText& t) { return out << t.view(); }

 private:
  char text_[Size];
};

}  // namespace quillet

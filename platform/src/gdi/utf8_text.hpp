#pragma once
// The texts of TextOutA and GetTextExtentPointA are UTF-8 bytes that may be
// cut anywhere; the back ends need whole, valid characters.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::gdi {

struct CleanText {
  std::string text;         // valid UTF-8; malformed bytes became U+FFFD
  std::size_t characters;   // code points
  bool hasCjk;              // holds a CJK ideograph, kana, hangul or CJK punctuation
};

CleanText CleanUtf8(std::string_view bytes);

}  // namespace platform::gdi

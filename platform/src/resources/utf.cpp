/*
 * Cuts UTF-8 text at a character boundary and converts it to UTF-16, both reading up to the
 * terminating zero.
 */
#include "resources/utf.hpp"

#include <cstring>

namespace platform::utf8 {

std::size_t FittingPrefix(const char* text, std::size_t limit) {
  const std::size_t length = std::strlen(text);
  if (length <= limit) return length;
  // With limit 2, "a" followed by the bytes C3 A9 starts at n = 2 on A9, steps back to C3 and
  // gives 1.
  std::size_t n = limit;
  // Step back over continuation bytes to the start of the cut character.
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0u) == 0x80u) --n;
  return n;
}

std::u16string ToUtf16(const char* text) {
  std::u16string out;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p != 0) {
    char32_t cp = 0xFFFD;
    int extra = 0;
    if (*p < 0x80) {
      cp = *p;
    } else if ((*p & 0xE0u) == 0xC0u) {
      cp = *p & 0x1Fu;
      extra = 1;
    } else if ((*p & 0xF0u) == 0xE0u) {
      cp = *p & 0x0Fu;
      extra = 2;
    } else if ((*p & 0xF8u) == 0xF0u) {
      cp = *p & 0x07u;
      extra = 3;
    } else {
      ++p;
      out.push_back(u'\uFFFD');
      continue;
    }
    ++p;
    bool ok = true;
    for (int i = 0; i < extra; ++i) {
      // The terminating zero is no continuation byte either, so a sequence cut short by the end of
      // the text stops here and is not read past.
      if ((*p & 0xC0u) != 0x80u) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (*p & 0x3Fu);
      ++p;
    }
    if (!ok) cp = 0xFFFD;
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600, whose upper bits give D83D and whose low ten bits give DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FFu)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

}  // namespace platform::utf8

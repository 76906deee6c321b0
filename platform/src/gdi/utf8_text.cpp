/*
 * Turns bytes that may be cut or malformed into valid UTF-8, counting code points and noting CJK
 * ones on the way. CleanUtf8 walks the input: Decode accepts or refuses the sequence at each
 * position, and a refused byte is replaced by one replacement character.
 */
#include "gdi/utf8_text.hpp"

#include <cstdint>

namespace platform::gdi {

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";

// Length of the well-formed sequence starting at `i` and its code point; 0
// when the bytes there are not one.
std::size_t Decode(std::string_view s, std::size_t i, char32_t* cp) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    *cp = b0;
    return 1;
  }
  std::size_t n = 0;
  char32_t v = 0;
  // The smallest code point that needs this many bytes, kept to refuse overlong forms below.
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    n = 2, v = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    n = 3, v = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    n = 4, v = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is refused, so a trailing E2 82 becomes two
  // replacement characters.
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    v = (v << 6) | (b & 0x3F);
  }
  // Refuses overlong forms, values past the Unicode range and surrogates: C0 AF decodes to 0x2F,
  // below the two-byte minimum of 0x80.
  if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
  *cp = v;
  return n;
}

bool IsCjk(char32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x3FFFF);
}

}  // namespace

CleanText CleanUtf8(std::string_view bytes) {
  CleanText out{{}, 0, false};
  out.text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    char32_t cp = 0;
    const std::size_t n = Decode(bytes, i, &cp);
    if (n == 0) {
      out.text += kReplacement;
      // Skipping just one byte keeps a good character after a broken lead: E2 41 gives a
      // replacement, then "A".
      ++i;
    } else {
      out.text.append(bytes.substr(i, n));
      out.hasCjk = out.hasCjk || IsCjk(cp);
      i += n;
    }
    ++out.characters;
  }
  return out;
}

}  // namespace platform::gdi

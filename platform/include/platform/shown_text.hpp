#pragma once
// A text read from a file (a data table, a results file, a macro, a dialog
// script, a help index) as a message shows it on a terminal. A file may hold
// anything, and a terminal takes some characters as commands: every control
// character -- C0 (below 0x20), DEL and C1 (0x80 to 0x9F), whether a raw
// byte or UTF-8-encoded (U+0080 to U+009F) -- and every byte that is not
// part of valid UTF-8 is written as \xNN, one escape a byte. Valid UTF-8
// (Chinese texts among it) is shown as it stands. Header-only, so that the
// pieces built without the platform library (the fuzzed readers) use it too.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

namespace shown_text_detail {

// The length of the valid UTF-8 sequence at `at` (1 to 4), or 0 when the
// bytes there are not one.
inline std::size_t SequenceLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  char32_t lowest = 0;
  char32_t point = 0;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2, lowest = 0x80, point = lead & 0x1F;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, lowest = 0x800, point = lead & 0x0F;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, lowest = 0x10000, point = lead & 0x07;
  else return 0;
  if (text.size() - at < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    point = (point << 6) | (byte(at + i) & 0x3F);
  }
  // Overlong forms, surrogates and points past U+10FFFF are not UTF-8.
  if (point < lowest || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF) return 0;
  // A C1 control encoded in UTF-8 is escaped like a raw one.
  if (point <= 0x9F) return 0;
  return length;
}

inline void AppendEscaped(std::string& out, unsigned char byte) {
  constexpr char kHex[] = "0123456789ABCDEF";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0x0F];
}

}  // namespace shown_text_detail

inline std::string ShownText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    const std::size_t length = shown_text_detail::SequenceLength(text, at);
    if (length == 0 || byte < 0x20 || byte == 0x7F) {
      shown_text_detail::AppendEscaped(out, byte);
      ++at;
      continue;
    }
    out.append(text, at, length);
    at += length;
  }
  return out;
}

}  // namespace platform

/*
 * Looks each character up in a 256-entry table that gives its six-bit value or kNotBase64, and
 * packs four characters into three bytes, then the two or three left at the end into one or two.
 * Length and padding are checked before the output is sized, so the writes through the raw pointer
 * fill it exactly. A bad character ends the decoding with its position, and `bytes` then holds a
 * partial result.
 */
#include "runs/mzml/reader/base64.hpp"

#include <array>
#include <cstdint>

#include "text/shown_field.hpp"

namespace host::runs::mzml {
namespace {

constexpr std::uint8_t kNotBase64 = 0xFF;

constexpr std::array<std::uint8_t, 256> MakeTable() {
  std::array<std::uint8_t, 256> table{};
  for (auto& entry : table) entry = kNotBase64;
  constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::uint8_t i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
  return table;
}

constexpr std::array<std::uint8_t, 256> kTable = MakeTable();

std::string BadCharacter(std::string_view text, std::size_t at) {
  return "is not base64: it has " + QuotedField(text.substr(at, 1)) + " at position " + std::to_string(at + 1) +
         " of its text";
}

}  // namespace

std::optional<std::string> DecodeBase64(std::string_view text, std::vector<unsigned char>& bytes) {
  std::size_t length = text.size();
  // Up to two '=' close the text; none may stand elsewhere.
  for (int i = 0; i < 2 && length > 0 && text[length - 1] == '='; ++i) --length;
  // One character over a multiple of four carries six bits, too few for a byte.
  if (length % 4 == 1) return "is not base64: no base64 text is " + std::to_string(text.size()) + " characters long";
  // Padding may be absent, but where present it must fill the last group: "QQ" and "QQ==" pass,
  // "QQ=" does not.
  if (text.size() % 4 != 0 && length != text.size()) return std::string("is not base64: its padding is wrong");

  // Six characters give 3 + 1 bytes, seven give 3 + 2.
  bytes.resize(length / 4 * 3 + (length % 4 == 0 ? 0 : length % 4 - 1));
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  unsigned char* out = bytes.data();
  std::size_t i = 0;
  for (; i + 4 <= length; i += 4) {
    const std::uint32_t a = kTable[in[i]], b = kTable[in[i + 1]], c = kTable[in[i + 2]], d = kTable[in[i + 3]];
    // Every valid sextet is below 64, so one test finds any character that is not.
    if ((a | b | c | d) == kNotBase64) {
      for (std::size_t k = i; k < i + 4; ++k) {
        if (kTable[in[k]] == kNotBase64) return BadCharacter(text, k);
      }
    }
    const std::uint32_t v = a << 18 | b << 12 | c << 6 | d;
    *out++ = static_cast<unsigned char>(v >> 16);
    *out++ = static_cast<unsigned char>(v >> 8);
    *out++ = static_cast<unsigned char>(v);
  }
  const std::size_t rest = length - i;
  if (rest == 0) return std::nullopt;
  std::uint32_t v = 0;
  for (std::size_t k = 0; k < rest; ++k) {
    const std::uint8_t sextet = kTable[in[i + k]];
    if (sextet == kNotBase64) return BadCharacter(text, i + k);
    // Sextets fill the 24 bits from the top: "QQ" is 16 and 16, so v is 0x410000 and its top byte
    // 0x41.
    v |= std::uint32_t{sextet} << (18 - 6 * k);
  }
  *out++ = static_cast<unsigned char>(v >> 16);
  if (rest == 3) *out++ = static_cast<unsigned char>(v >> 8);
  return std::nullopt;
}

}  // namespace host::runs::mzml

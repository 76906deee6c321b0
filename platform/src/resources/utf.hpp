#pragma once
// UTF-8 helpers for the string loaders.
#include <cstddef>
#include <string>

namespace platform::utf8 {

// The longest prefix of `text` of at most `limit` bytes that ends on a
// character boundary.
std::size_t FittingPrefix(const char* text, std::size_t limit);

// UTF-16 of a UTF-8 text; malformed bytes become U+FFFD.
std::u16string ToUtf16(const char* text);

}  // namespace platform::utf8

#pragma once
// A UTF-8 byte-order mark is how some editors begin a text file; it is no
// part of the file's first line, its first field or its first element.
#include <string_view>

namespace host {

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// `text` without the byte-order mark it begins with, if it begins with one.
constexpr std::string_view WithoutByteOrderMark(std::string_view text) {
  return text.substr(0, kByteOrderMark.size()) == kByteOrderMark ? text.substr(kByteOrderMark.size()) : text;
}

}  // namespace host

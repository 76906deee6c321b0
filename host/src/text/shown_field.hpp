#pragma once
// A piece of a file as a message quotes it (a CSV field, an XML attribute,
// an element's id): shortened, so that a long line cannot flood the
// message, and escaped as every text from a file is (platform::ShownText).
#include <string>
#include <string_view>

namespace host {

// The field cut after 40 bytes (before a character, not inside one, with
// "..." after it), escaped.
std::string ShownField(std::string_view field);
// The same in single quotes: 'abc'.
std::string QuotedField(std::string_view field);

}  // namespace host

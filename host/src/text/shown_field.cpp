#include "text/shown_field.hpp"

#include "platform/shown_text.hpp"

namespace host {

std::string ShownField(std::string_view field) {
  constexpr std::size_t kLongest = 40;
  const bool shortened = field.size() > kLongest;
  if (shortened) {
    // Cut before a character, not inside one.
    std::size_t cut = kLongest;
    while (cut > 0 && (static_cast<unsigned char>(field[cut]) & 0xC0) == 0x80) --cut;
    field = field.substr(0, cut);
  }
  const std::string out = platform::ShownText(field);
  return shortened ? out + "..." : out;
}

std::string QuotedField(std::string_view field) { return "'" + ShownField(field) + "'"; }

}  // namespace host

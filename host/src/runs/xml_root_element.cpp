#include "runs/xml_root_element.hpp"

#include "text/byte_order_mark.hpp"

namespace host::runs {
namespace {

constexpr std::string_view kBlanks = " \t\r\n";

std::string_view SkipBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// `text` past the first `end` in it; nothing when it holds none.
std::optional<std::string_view> After(std::string_view text, std::string_view end) {
  const std::size_t at = text.find(end);
  if (at == std::string_view::npos) return std::nullopt;
  return text.substr(at + end.size());
}

// A document type declaration, from "<!DOCTYPE" to its '>', past the
// internal subset in brackets if it has one.
std::optional<std::string_view> AfterDocumentType(std::string_view text) {
  const std::size_t bracket = text.find('[');
  const std::size_t close = text.find('>');
  if (close == std::string_view::npos) return std::nullopt;
  if (bracket == std::string_view::npos || bracket > close) return text.substr(close + 1);
  const auto subset = After(text.substr(bracket), "]");
  return subset ? After(*subset, ">") : std::nullopt;
}

}  // namespace

bool LooksLikeXml(std::string_view head) {
  const std::string_view text = SkipBlanks(WithoutByteOrderMark(head));
  return !text.empty() && text.front() == '<';
}

std::optional<std::string_view> XmlRootElement(std::string_view head) {
  std::optional<std::string_view> text = WithoutByteOrderMark(head);
  while (text) {
    *text = SkipBlanks(*text);
    if (text->empty() || text->front() != '<') return std::nullopt;
    if (text->starts_with("<?")) {
      text = After(*text, "?>");
    } else if (text->starts_with("<!--")) {
      text = After(text->substr(4), "-->");
    } else if (text->starts_with("<!DOCTYPE")) {
      text = AfterDocumentType(*text);
    } else {
      const std::string_view name = text->substr(1, text->find_first_of(" \t\r\n/>") - 1);
      // A name cut off by the end of the head is not known whole.
      if (name.empty() || name.size() + 1 == text->size()) return std::nullopt;
      return name;
    }
  }
  return std::nullopt;
}

}  // namespace host::runs

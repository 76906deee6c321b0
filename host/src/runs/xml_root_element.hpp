#pragma once
// The name of an XML document's root element, told from the document's
// first bytes without an XML parser, for the sources of XML formats to
// know their own documents by (runs/run_source.hpp).
#include <optional>
#include <string_view>

namespace host::runs {

// Whether `head` begins (after a byte-order mark and blanks) with '<', as
// an XML document does.
bool LooksLikeXml(std::string_view head);

// The root element's name, past the XML declaration, processing
// instructions, comments and a document type declaration; nothing when the
// head ends before it or is no XML.
std::optional<std::string_view> XmlRootElement(std::string_view head);

}  // namespace host::runs

#pragma once
// Base64 as mzML stores its binary arrays (RFC 4648, the standard
// alphabet). Blanks are removed before the text is decoded; the padding
// '=' may be left off.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host::runs::mzml {

// Decodes `text` (without blanks) into `bytes`, replacing what it held;
// gives the reason when the text is not base64 ("is not base64: ...").
std::optional<std::string> DecodeBase64(std::string_view text, std::vector<unsigned char>& bytes);

// True for the blanks that may stand between base64 characters.
inline bool IsXmlBlank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

}  // namespace host::runs::mzml

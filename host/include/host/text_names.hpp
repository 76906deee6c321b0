#pragma once
// A macro variable whose name ends in "$" holds text, and only text; any
// other name holds a number or an object.
#include <string_view>

namespace host {

inline bool IsTextName(std::string_view name) { return !name.empty() && name.back() == '$'; }

}  // namespace host

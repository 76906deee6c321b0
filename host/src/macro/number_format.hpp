#pragma once
#include <string>

namespace host::macro {

// The shortest text that reads back as the same number, as std::to_chars
// writes it ("2.5", "0.1", "1e+20"); minus zero is shown as "0".
std::string FormatNumber(double value);

}  // namespace host::macro

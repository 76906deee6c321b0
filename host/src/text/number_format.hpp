#pragma once
// How the host writes a number wherever a person reads it: PRINT, a
// report's fields, a refusal that quotes a value.
#include <string>

namespace host {

// A number as PRINT writes it: whole numbers up to 1e15 in magnitude in
// full ("100000", "1000000"); any other number in the shortest text that
// reads back as the same number, as std::to_chars writes it ("2.5", "0.1",
// "1e+20"); minus zero as "0".
std::string FormatNumber(double value);

}  // namespace host

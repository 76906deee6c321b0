#pragma once
// How the host writes a number wherever a person reads it: PRINT, a
// report's fields, a refusal that quotes a value, a message that shows
// what a file measured.
#include <string>

namespace host {

// A number as PRINT writes it: whole numbers up to 1e15 in magnitude in
// full ("100000", "1000000"); any other number in the shortest text that
// reads back as the same number, as std::to_chars writes it ("2.5", "0.1",
// "1e+20"); minus zero as "0". A message quotes a value the macro gave
// (an index, a time asked for) this way, as it was given.
std::string FormatNumber(double value);

// A measured number as a message shows it (the times or the m/z a run
// spans, a setting's range): rounded to at most 6 significant digits, then
// written as FormatNumber writes it, so 70.04869079589844 is "70.0487" and
// 2.5 stays "2.5"; infinities and NaN as FormatNumber writes them.
std::string ShownNumber(double value);
// The same, with as many more digits as it takes to keep it on its own
// side of `other` (a value the message quotes whole, FormatNumber): a
// range's end shown beside a value it refuses never seems to take it in.
std::string ShownNumber(double value, double other);

}  // namespace host

#pragma once
// A macro's number of a peak or a trace point, counted from 1, as an index.
#include <cstddef>
#include <string>

namespace host::commands {

// The index from 0 of item `n` of `count`, or the refusal naming the count
// ("peak 9 is outside 1 to 8") or what is missing (`none`, "the
// chromatogram has no peaks").
bool ItemIndex(double n, std::size_t count, const char* item, const char* none, std::size_t& index, std::string& wrong);

}  // namespace host::commands

#pragma once
// The text of a plot window's status line: what the pointer is over (or
// what the last key did), then what the mouse and the keys do, in the
// longest of their forms that fits the line. The shorter forms leave out
// the less needed keys first, so that "q: close" stays in view in a window
// of any size the window takes.
#include <functional>
#include <string>

namespace host::gui {

// `said` (may be empty) and the longest form of the hints that fits in
// `width` pixels as `measure` measures a text; `said` alone when not even
// the shortest form fits.
std::string FitStatusLine(const std::string& said, int width, const std::function<int(const std::string&)>& measure);

}  // namespace host::gui

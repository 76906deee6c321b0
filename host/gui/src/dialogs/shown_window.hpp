#pragma once
// What a test observer is told of a window just shown: its kind, title, X
// window and place on the screen.
#include <string>

#include "host/gui/dialog_front_end.hpp"

class Fl_Window;

namespace host::gui {

ShownWindow ShownAs(Fl_Window* window, ShownWindow::Kind kind, std::string title);

}  // namespace host::gui

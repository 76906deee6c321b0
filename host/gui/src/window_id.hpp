#pragma once
// The X window behind a shown toolkit window (0 when it has none), apart
// from the X headers.
class Fl_Window;

namespace host::gui {

unsigned long XWindowOf(Fl_Window* window);

}  // namespace host::gui

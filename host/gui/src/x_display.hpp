#pragma once
// The toolkit's connection to the X display.

namespace host::gui {

// Connects the toolkit to the display DISPLAY names, unless connected
// already; false when no connection can be made.
bool OpenToolkitDisplay();

}  // namespace host::gui

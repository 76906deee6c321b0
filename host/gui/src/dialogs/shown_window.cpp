/*
 * Packs a window's kind, title, X id, position and size into one record; the message box and
 * open-file code call it after show().
 */
#include "dialogs/shown_window.hpp"

#include <FL/Fl_Window.H>

#include <utility>

#include "window_id.hpp"

namespace host::gui {

ShownWindow ShownAs(Fl_Window* window, ShownWindow::Kind kind, std::string title) {
  ShownWindow shown;
  shown.kind = kind;
  shown.title = std::move(title);
  shown.windowId = XWindowOf(window);
  shown.x = window->x();
  shown.y = window->y();
  shown.width = window->w();
  shown.height = window->h();
  return shown;
}

}  // namespace host::gui

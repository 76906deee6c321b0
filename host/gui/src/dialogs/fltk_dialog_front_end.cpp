/*
 * Shows dialogs, message boxes and open-file requests as FLTK windows: the three entry points
 * first have the font caches kept, then hand the request and the observer to the view or function
 * that runs the window.
 */
#include "host/gui/dialog_front_end.hpp"

#include "dialogs/dialog_view.hpp"
#include "dialogs/message_box_window.hpp"
#include "dialogs/open_file_window.hpp"
#include "platform/dialog_calls.hpp"
#include "platform/gdi_surfaces.hpp"

namespace host::gui {

namespace {

// The toolkit's fonts come from fontconfig too, and live to the end.
void KeepFonts() { platform::gdi::KeepFontCachesAtExit(); }

}  // namespace

void FltkDialogFrontEnd::RunModal(platform::DialogWindow& dialog) {
  KeepFonts();
  DialogView view(dialog);
  view.Run(observer_);
}

int FltkDialogFrontEnd::AnswerMessageBox(const platform::MessageBoxRequest& request) {
  KeepFonts();
  return RunMessageBoxWindow(request, observer_);
}

std::optional<std::string> FltkDialogFrontEnd::AnswerOpenFile(const platform::OpenFileRequest& request) {
  KeepFonts();
  return RunOpenFileWindow(request, observer_);
}

}  // namespace host::gui

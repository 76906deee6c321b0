#include "host/gui/dialog_front_end.hpp"

#include "dialogs/dialog_view.hpp"
#include "dialogs/message_box_window.hpp"
#include "dialogs/open_file_window.hpp"
#include "platform/dialog_calls.hpp"

namespace host::gui {

void FltkDialogFrontEnd::RunModal(platform::DialogWindow& dialog) {
  DialogView view(dialog);
  view.Run(observer_);
}

int FltkDialogFrontEnd::AnswerMessageBox(const platform::MessageBoxRequest& request) {
  return RunMessageBoxWindow(request, observer_);
}

std::optional<std::string> FltkDialogFrontEnd::AnswerOpenFile(const platform::OpenFileRequest& request) {
  return RunOpenFileWindow(request, observer_);
}

}  // namespace host::gui

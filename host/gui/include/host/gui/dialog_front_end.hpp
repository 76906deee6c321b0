#pragma once
// Real windows for the plug-in's dialogs, made with FLTK: each modal dialog
// opens as a window laid out from its template, the user works it with mouse
// and keyboard, and every action reaches the dialog's code through the same
// user calls of the dialog runtime that a script makes. Message boxes and
// the open-file dialog open as windows over the dialog that asks for them.
//
//   host::gui::FltkDialogFrontEnd windows;
//   platform::SetDialogFrontEnd(&windows);
//
// The toolkit must be connected to a display first (OpenToolkitDisplay).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialog_front_end.hpp"

namespace host::gui {

// A window of the front end as it appeared on the screen, for tests that
// drive it with synthetic input.
struct ShownWindow {
  enum class Kind { Dialog, MessageBox, OpenFile };
  struct Control {
    int id;
    int x, y, width, height;  // pixels, within the window
  };
  Kind kind = Kind::Dialog;
  unsigned templateId = 0;  // dialogs
  std::string title;
  std::string text;  // message boxes: the message
  unsigned long windowId = 0;  // the X window
  int x = 0, y = 0, width = 0, height = 0;  // pixels, on the screen
  // Dialogs: every control with an id; message boxes: the buttons, each
  // with the answer it gives (IDOK, IDCANCEL, ...).
  std::vector<Control> controls;
};
using ShownObserver = std::function<void(const ShownWindow&)>;

class FltkDialogFrontEnd final : public platform::DialogFrontEnd {
 public:
  void RunModal(platform::DialogWindow& dialog) override;
  int AnswerMessageBox(const platform::MessageBoxRequest& request) override;
  std::optional<std::string> AnswerOpenFile(const platform::OpenFileRequest& request) override;

  // Called on the thread that runs the dialogs, once each window is shown.
  void SetShownObserver(ShownObserver observer) { observer_ = std::move(observer); }

 private:
  ShownObserver observer_;
};

}  // namespace host::gui

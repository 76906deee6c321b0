#pragma once
// One open dialog as a toolkit window: a widget for every control of its
// template, placed and sized in the dialog font's units. The dialog runtime
// holds the truth (texts, states, enabling, focus); the user's actions go to
// it through its user calls, and after each one the widgets are brought up
// to what the runtime then holds, whatever the dialog's code changed.
#include <memory>
#include <string>
#include <vector>

#include "dialogs/dialog_font.hpp"
#include "host/gui/dialog_front_end.hpp"
#include "platform/dialog_window.hpp"

class Fl_Widget;
class Fl_Double_Window;

namespace host::gui {

class DialogView {
 public:
  explicit DialogView(platform::DialogWindow& dialog);
  ~DialogView();
  DialogView(const DialogView&) = delete;
  DialogView& operator=(const DialogView&) = delete;

  // Shows the window, centred on the screen, and plays the user until the
  // dialog ends.
  void Run(const ShownObserver& observer);

  // ---- From the widgets ----
  void UserClick(int id);
  // A widget took the focus by the mouse.
  void UserFocus(int id);
  void UserTyped(int id, const std::string& text);
  void UserCancel();
  // Keys no widget used: Tab, Enter, Escape, arrows, Alt with an access key.
  bool UserKey(int key, bool shift, bool alt);
  // The toolkit moved its focus on its own: put back the runtime's at once.
  void FocusDrifted();
  bool syncing() const { return syncing_; }

  Fl_Double_Window* window() const { return window_.get(); }
  const platform::DialogWindow& dialog() const { return dialog_; }

 private:
  struct Shown {
    platform::DialogControl* control;
    Fl_Widget* widget;
    // What the widget was last given, so only what the runtime changed is
    // given again (a user's caret stays where it is).
    std::string text;
    std::size_t selectionStart = 0, selectionEnd = 0;
    bool checked = false;
    bool enabled = true;
    bool first = true;
  };

  static void Resync(void* data);
  void Build();
  void Sync();
  Shown* ShownFor(int id);
  // Where Tab goes from the control with the focus, forwards or back.
  int NextTabStop(bool back) const;
  bool IsTabStop(std::size_t index) const;
  void AccessKey(char key);
  void MoveInRadioGroup(int direction);

  platform::DialogWindow& dialog_;
  DialogFont font_;
  std::unique_ptr<Fl_Double_Window> window_;
  std::vector<Shown> shown_;
  bool syncing_ = false;
};

}  // namespace host::gui

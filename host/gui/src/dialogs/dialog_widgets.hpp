#pragma once
// The widgets of a dialog window, one kind a control kind. None changes its
// own state: a click, a key or typed text goes to the dialog runtime through
// the view, and the view then shows what the runtime holds.
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Widget.H>

#include <string>

#include "dialogs/dialog_font.hpp"

namespace host::gui {

class DialogView;

// A toolkit label for a control's text: "&" stays the access key's mark
// (the toolkit underlines the letter after it), "@" is shown as itself.
std::string ToolkitLabel(const char* text);

// Check boxes, radio buttons and push buttons: a click (pressed and released
// over it) or the space bar is the runtime's click.
template <class Base>
class DialogButton : public Base {
 public:
  DialogButton(DialogView& view, int id, int x, int y, int w, int h, bool isDefault = false)
      : Base(x, y, w, h), view_(view), id_(id), default_(isDefault) {}
  int handle(int event) override;
  void draw() override;

 private:
  DialogView& view_;
  int id_;
  bool default_;
};

using CheckBox = DialogButton<Fl_Check_Button>;
using RadioButton = DialogButton<Fl_Round_Button>;
using PushButton = DialogButton<Fl_Button>;

// Edit boxes: what the user types goes to the runtime whole, as the box now
// holds it; the toolkit scrolls the text sideways within the box.
class EditBox : public Fl_Input {
 public:
  EditBox(DialogView& view, int id, int x, int y, int w, int h);
  int handle(int event) override;

 private:
  static void Changed(Fl_Widget* widget, void* data);
  DialogView& view_;
  int id_;
};

// A label: its "&" marks the access key, underlined.
class DialogLabel : public Fl_Box {
 public:
  DialogLabel(int x, int y, int w, int h) : Fl_Box(x, y, w, h) { set_flag(SHORTCUT_LABEL); }
  // Flush with the label's left edge, as the template places it (the
  // toolkit's own labels keep a few pixels off their sides).
  void draw() override {
    draw_box();
    draw_label(x(), y(), w(), h(), align());
  }
};

// A group box: an etched frame with its text over the top edge.
class GroupFrame : public Fl_Widget {
 public:
  GroupFrame(int x, int y, int w, int h, const DialogFont& font);
  void draw() override;

 private:
  DialogFont font_;
};

// The dialog window itself: keys no control used, and the close box.
class DialogToplevel : public Fl_Double_Window {
 public:
  DialogToplevel(DialogView& view, int w, int h, const char* caption);
  int handle(int event) override;

 private:
  static void CloseBox(Fl_Widget* widget, void* data);
  DialogView& view_;
};

}  // namespace host::gui

/*
 * Adapts toolkit widgets so that the dialog view, and not the toolkit, decides what input means.
 * Buttons and edit boxes report clicks, typing and focus to the view along with their control id,
 * and refuse the keys that belong to the dialog. Refused keys climb to the top-level window, which
 * offers them to the view before the toolkit's own handling.
 */
#include "dialogs/dialog_widgets.hpp"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <type_traits>

#include "dialogs/dialog_view.hpp"

namespace host::gui {

// The toolkit reads @ in a label as the start of a symbol, and @@ as a plain one, so "a@b" becomes
// "a@@b". Null gives an empty label.
std::string ToolkitLabel(const char* text) {
  std::string label;
  for (const char* p = text != nullptr ? text : ""; *p != '\0'; ++p) {
    if (*p == '@') label += '@';
    label += *p;
  }
  return label;
}

namespace {

// The keys the dialog as a whole answers, whatever control has the focus.
bool IsDialogKey(int key) {
  return key == FL_Tab || key == FL_Enter || key == FL_KP_Enter || key == FL_Escape || (Fl::event_state() & FL_ALT) != 0;
}

// The focus given by the toolkit: taken as the user's only from a mouse
// press; any other move (a window activated again) is put back.
void FocusArrived(DialogView& view, int id) {
  if (view.syncing()) return;
  if (Fl::event() == FL_PUSH) {
    view.UserFocus(id);
  } else {
    view.FocusDrifted();
  }
}

}  // namespace

// A click does not toggle a check box or radio button here: it goes to the view, and the mark
// changes when Sync copies the runtime's state.
template <class Base>
int DialogButton<Base>::handle(int event) {
  switch (event) {
    case FL_PUSH:
      if (!this->active_r()) return 0;
      if (std::is_same_v<Base, Fl_Button>) this->value(1);  // shown pressed until released
      // Accepting the press is what makes the toolkit send the drag and release here too.
      return 1;
    case FL_DRAG: return 1;
    case FL_RELEASE: {
      if (std::is_same_v<Base, Fl_Button>) this->value(0);
      // Letting go outside the button abandons the click.
      if (Fl::event_inside(this)) view_.UserClick(id_);
      return 1;
    }
    case FL_KEYBOARD:
      if (Fl::event_key() == ' ' && (Fl::event_state() & (FL_ALT | FL_CTRL)) == 0) {
        view_.UserClick(id_);
        return 1;
      }
      return 0;
    case FL_SHORTCUT: return 0;  // access keys are the dialog's, with Alt
    case FL_FOCUS:
      FocusArrived(view_, id_);
      this->redraw();
      return 1;
    case FL_UNFOCUS: this->redraw(); return 1;
    default: return Base::handle(event);
  }
}

template <class Base>
void DialogButton<Base>::draw() {
  Base::draw();
  if (default_) {
    // The default button's heavier frame.
    fl_color(this->active_r() ? FL_FOREGROUND_COLOR : fl_inactive(FL_FOREGROUND_COLOR));
    fl_rect(this->x(), this->y(), this->w(), this->h());
  }
}

// The member bodies are in this source file, so other files can link only to the instantiations
// listed here.
template class DialogButton<Fl_Check_Button>;
template class DialogButton<Fl_Round_Button>;
template class DialogButton<Fl_Button>;

EditBox::EditBox(DialogView& view, int id, int x, int y, int w, int h) : Fl_Input(x, y, w, h), view_(view), id_(id) {
  // Reports each edit as it happens, not when the box loses the focus.
  when(FL_WHEN_CHANGED);
  callback(&EditBox::Changed, this);
}

int EditBox::handle(int event) {
  switch (event) {
    case FL_KEYBOARD:
      // Returning 0 passes the key up to the window, so Tab or Enter is not entered as text.
      if (IsDialogKey(Fl::event_key())) return 0;
      return Fl_Input::handle(event);
    case FL_SHORTCUT: return 0;
    case FL_FOCUS:
      FocusArrived(view_, id_);
      return Fl_Input::handle(event);
    default: return Fl_Input::handle(event);
  }
}

void EditBox::Changed(Fl_Widget* widget, void* data) {
  auto* box = static_cast<EditBox*>(data);
  if (box->view_.syncing()) return;
  box->view_.UserTyped(box->id_, box->value());
  (void)widget;
}

GroupFrame::GroupFrame(int x, int y, int w, int h, const DialogFont& font) : Fl_Widget(x, y, w, h), font_(font) {}

void GroupFrame::draw() {
  fl_font(font_.face, font_.size);
  const int top = y() + fl_height() / 2;
  // Etched: a dark line with a light one beside it.
  fl_color(FL_DARK3);
  fl_rect(x(), top, w() - 1, h() - (top - y()) - 1);
  fl_color(FL_LIGHT3);
  fl_rect(x() + 1, top + 1, w() - 1, h() - (top - y()) - 1);
  const char* text = label();
  if (text == nullptr || *text == '\0') return;
  int tw = 0, th = 0;
  fl_measure(text, tw, th, 0);
  const int tx = x() + font_.X(4);
  fl_color(parent() != nullptr ? parent()->color() : FL_BACKGROUND_COLOR);
  // Paints over the edge behind the caption, with 2 pixels to spare on either side.
  fl_rectf(tx - 2, y(), tw + 4, fl_height());
  fl_color(active_r() ? FL_FOREGROUND_COLOR : fl_inactive(FL_FOREGROUND_COLOR));
  fl_draw(text, tx, y(), tw, fl_height(), FL_ALIGN_LEFT | FL_ALIGN_INSIDE, nullptr, 1);
}

DialogToplevel::DialogToplevel(DialogView& view, int w, int h, const char* caption)
    : Fl_Double_Window(w, h), view_(view) {
  copy_label(caption);
  callback(&DialogToplevel::CloseBox, this);
}

// The view comes first because the base class would use Tab, arrows and Escape for its own
// navigation and closing.
int DialogToplevel::handle(int event) {
  if (event == FL_KEYBOARD || event == FL_SHORTCUT) {
    const int state = Fl::event_state();
    if (view_.UserKey(Fl::event_key(), (state & FL_SHIFT) != 0, (state & FL_ALT) != 0)) return 1;
  }
  return Fl_Double_Window::handle(event);
}

// Replaces the toolkit's default of simply hiding the window, so the dialog's code gets its
// cancel.
void DialogToplevel::CloseBox(Fl_Widget*, void* data) { static_cast<DialogToplevel*>(data)->view_.UserCancel(); }

}  // namespace host::gui

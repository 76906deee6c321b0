/*
 * Shows one dialog of the platform runtime as an FLTK window and keeps the two in step. What the
 * user does goes to the runtime first, and Sync then copies the runtime's state back to the
 * widgets, so the runtime's state is the one that counts. Each entry of shown_ remembers the
 * values last put on its widget, which lets Sync set only what changed. Run shows the window and
 * works the event loop until the dialog ends, is closed or is interrupted.
 */
#include "dialogs/dialog_view.hpp"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>

#include <cctype>

#include "dialogs/dialog_widgets.hpp"
#include "dialogs/shown_window.hpp"
#include "host/names.hpp"
#include "platform/dialog_calls.hpp"
#include "platform/interrupts.hpp"

namespace host::gui {

using platform::ControlKind;
using platform::DialogControl;
namespace flags = platform::control_flags;

DialogView::DialogView(platform::DialogWindow& dialog) : dialog_(dialog) { Build(); }

DialogView::~DialogView() {
  // The timeout set by FocusDrifted holds a bare pointer to this view and must not fire after it
  // is gone.
  Fl::remove_timeout(&DialogView::Resync, this);
  if (window_) window_->hide();
}

void DialogView::Build() {
  const platform::DialogResource& resource = dialog_.resource();
  font_ = ChooseDialogFont(resource);
  const DialogFont& f = font_;
  // Widgets created from here until end() become children of this window, which deletes them with
  // itself; hence the plain `new` below.
  window_ = std::make_unique<DialogToplevel>(*this, f.X(resource.width), f.Y(resource.height),
                                             resource.caption != nullptr ? resource.caption : "");
  window_->set_modal();
  // Group boxes first, so that every control inside one is drawn over it.
  for (const auto& control : dialog_.controls()) {
    const platform::DialogControlResource& r = control->resource();
    if (r.kind != ControlKind::GroupBox) continue;
    auto* frame = new GroupFrame(f.X(r.x), f.Y(r.y), f.X(r.width), f.Y(r.height), font_);
    frame->copy_label(ToolkitLabel(r.text).c_str());
    frame->labelfont(f.face);
    frame->labelsize(f.size);
    // Group boxes come first in shown_, so positions there do not match those in
    // dialog_.controls().
    shown_.push_back(Shown{control.get(), frame, {}});
  }
  for (const auto& control : dialog_.controls()) {
    const platform::DialogControlResource& r = control->resource();
    // Dialog units become pixels here: with base units of 6 and 13, a control of 50 by 14 units is
    // 75 by 23 pixels.
    const int x = f.X(r.x), y = f.Y(r.y), w = f.X(r.width), h = f.Y(r.height);
    Fl_Widget* widget = nullptr;
    switch (r.kind) {
      // Goes on to the next control, not just out of the switch, so the null widget is never used
      // below.
      case ControlKind::GroupBox: continue;
      case ControlKind::Label: {
        auto* box = new DialogLabel(x, y, w, h);
        box->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
        widget = box;
        break;
      }
      case ControlKind::CheckBox: widget = new CheckBox(*this, r.id, x, y, w, h); break;
      case ControlKind::RadioButton: widget = new RadioButton(*this, r.id, x, y, w, h); break;
      case ControlKind::PushButton: widget = new PushButton(*this, r.id, x, y, w, h); break;
      case ControlKind::DefaultPushButton: widget = new PushButton(*this, r.id, x, y, w, h, true); break;
      case ControlKind::EditBox: {
        auto* edit = new EditBox(*this, r.id, x, y, w, h);
        edit->textfont(f.face);
        edit->textsize(f.size);
        // The system's thin sunken edge: the text keeps the room the template gave it.
        edit->box(FL_THIN_DOWN_BOX);
        widget = edit;
        break;
      }
    }
    // An edit box's text is its value, which Sync sets, and not a label.
    if (r.kind != ControlKind::EditBox) widget->copy_label(ToolkitLabel(r.text).c_str());
    widget->labelfont(f.face);
    widget->labelsize(f.size);
    shown_.push_back(Shown{control.get(), widget, {}});
  }
  window_->end();
}

// Controls without an id of their own share kUnaddressedControl and cannot be told apart by it, so
// that id finds nothing.
DialogView::Shown* DialogView::ShownFor(int id) {
  for (Shown& s : shown_)
    if (s.control->id() == id && id != platform::kUnaddressedControl) return &s;
  return nullptr;
}

void DialogView::Sync() {
  syncing_ = true;
  for (Shown& s : shown_) {
    DialogControl& c = *s.control;
    // On the first pass the remembered values have not been put on the widget yet, so `first`
    // forces them through.
    if (s.first || s.enabled != c.enabled()) {
      if (c.enabled()) {
        s.widget->activate();
      } else {
        s.widget->deactivate();
      }
      s.enabled = c.enabled();
    }
    switch (c.kind()) {
      case ControlKind::CheckBox:
      case ControlKind::RadioButton:
        if (s.first || s.checked != c.checked()) {
          static_cast<Fl_Button*>(s.widget)->value(c.checked() ? 1 : 0);
          s.checked = c.checked();
        }
        break;
      case ControlKind::EditBox: {
        auto* edit = static_cast<EditBox*>(s.widget);
        const std::size_t limit = c.limit();
        // A limit of 0 counts as none set and gives 32767.
        edit->maximum_size(limit > 0 ? static_cast<int>(limit) : 32767);
        if (s.first || s.text != c.text()) {
          edit->value(c.text().c_str());
          s.text = c.text();
        }
        if (s.first || s.selectionStart != c.selectionStart() || s.selectionEnd != c.selectionEnd()) {
          // The cursor goes to the end and the mark to the start: a selection from 2 to 5 puts the
          // cursor at 5 and the mark at 2.
          edit->position(static_cast<int>(c.selectionEnd()), static_cast<int>(c.selectionStart()));
          s.selectionStart = c.selectionStart();
          s.selectionEnd = c.selectionEnd();
        }
        break;
      }
      default: break;
    }
    s.first = false;
  }
  // The runtime decides where the focus is. FLTK's focus is moved only if it differs, the widget
  // is active and the window is on the screen.
  if (Shown* focused = ShownFor(dialog_.focus()); focused != nullptr && Fl::focus() != focused->widget &&
                                                  focused->widget->active_r() && window_->shown()) {
    focused->widget->take_focus();
  }
  window_->redraw();
  syncing_ = false;
}

void DialogView::Run(const ShownObserver& observer) {
  const int w = window_->w(), h = window_->h();
  window_->position((Fl::w() - w) / 2, (Fl::h() - h) / 2);
  syncing_ = true;
  window_->show();
  syncing_ = false;
  // Must follow show(), because Sync places the focus only in a shown window. The flush then draws
  // everything before the observer hears of it.
  Sync();
  Fl::flush();
  if (observer) {
    ShownWindow shown =
        ShownAs(window_.get(), ShownWindow::Kind::Dialog, window_->label() != nullptr ? window_->label() : "");
    shown.templateId = dialog_.templateId();
    for (const Shown& s : shown_) {
      if (s.control->id() == platform::kUnaddressedControl) continue;
      shown.controls.push_back({s.control->id(), s.widget->x(), s.widget->y(), s.widget->w(), s.widget->h()});
    }
    observer(shown);
  }
  while (!dialog_.ended()) {
    if (!window_->shown() || platform::PendingInterrupt() != 0) {
      // Closed from outside the dialog, or the run interrupted: as the
      // close box.
      if (!dialog_.PressCancel()) dialog_.End(IDCANCEL);
      break;
    }
    // Waits at most a tenth of a second, so an interrupt is noticed even when no event arrives.
    Fl::wait(0.1);
  }
  window_->hide();
  // Sends the hiding to the display now, as the event loop may not run again soon.
  Fl::flush();
}

void DialogView::UserClick(int id) {
  if (dialog_.ended()) return;
  dialog_.Click(id);
  Sync();
}

void DialogView::UserFocus(int id) {
  // A focus the runtime already has is not reported to it again.
  if (dialog_.ended() || dialog_.focus() == id) return;
  dialog_.MoveFocus(id);
  Sync();
}

void DialogView::UserTyped(int id, const std::string& text) {
  if (dialog_.ended()) return;
  Shown* s = ShownFor(id);
  if (s == nullptr) return;
  dialog_.Type(id, text, false);
  // The widget already shows what was typed; only what the runtime made of
  // it differently is given back.
  if (s->control->text() == text) s->text = text;
  // Marks the runtime's selection as already shown, so that Sync's selection step does not move
  // the cursor while the user types.
  s->selectionStart = s->control->selectionStart();
  s->selectionEnd = s->control->selectionEnd();
  Sync();
}

void DialogView::UserCancel() {
  if (dialog_.ended()) return;
  // When PressCancel returns false, the dialog is ended here with IDCANCEL.
  if (!dialog_.PressCancel()) dialog_.End(IDCANCEL);
  Sync();
}

// Static because FLTK timeouts take a plain function and a data pointer. The dialog may have ended
// between the request and this call.
void DialogView::Resync(void* data) {
  auto* view = static_cast<DialogView*>(data);
  if (!view->dialog_.ended()) view->Sync();
}

// With no delay the timeout still runs from the event loop, after the current event is dealt with;
// Sync then takes the focus back to the control the runtime names.
void DialogView::FocusDrifted() { Fl::add_timeout(0.0, &DialogView::Resync, this); }

bool DialogView::IsTabStop(std::size_t index) const {
  const DialogControl& c = *dialog_.controls()[index];
  if (!c.TakesFocus() || c.id() == platform::kUnaddressedControl) return false;
  if (c.kind() != ControlKind::RadioButton) return (c.resource().flags & flags::kTabStop) != 0;
  // In a radio group Tab stops at the selected button, or at the group's
  // first when none is.
  const auto& all = dialog_.controls();
  // Walks back to the control that starts the group. The group runs from there to just before the
  // next control flagged kGroupStart.
  std::size_t first = index;
  while (first > 0 && (all[first]->resource().flags & flags::kGroupStart) == 0) --first;
  bool anyChecked = false;
  // `i == first` lets the scan past the first control's own kGroupStart flag.
  for (std::size_t i = first; i < all.size() && (i == first || (all[i]->resource().flags & flags::kGroupStart) == 0); ++i)
    if (all[i]->kind() == ControlKind::RadioButton && all[i]->checked() && all[i]->TakesFocus()) anyChecked = true;
  // With B selected among A, B and C, only B is a stop. With none selected, the buttons' own
  // kTabStop flags decide.
  return anyChecked ? c.checked() : (c.resource().flags & flags::kTabStop) != 0;
}

int DialogView::NextTabStop(bool back) const {
  const auto& all = dialog_.controls();
  const std::size_t n = all.size();
  std::size_t at = n;
  for (std::size_t i = 0; i < n; ++i)
    if (all[i]->id() == dialog_.focus() && dialog_.focus() != platform::kUnaddressedControl) at = i;
  for (std::size_t step = 1; step <= n; ++step) {
    // Without a focused control the search starts just outside the list: forward it tries index 0
    // first, backward the last. With five controls and the focus on index 4, forward wraps to (4 +
    // 1) % 5 = 0. The last step comes back to the start, so a lone tab stop keeps the focus.
    const std::size_t base = at == n ? (back ? 0 : n - 1) : at;
    const std::size_t i = back ? (base + n - step) % n : (base + step) % n;
    if (IsTabStop(i)) return all[i]->id();
  }
  return -1;
}

// The first enabled control with this key wins, in template order. `key` is compared exactly, so
// the caller folds it first.
void DialogView::AccessKey(char key) {
  const auto& all = dialog_.controls();
  for (std::size_t i = 0; i < all.size(); ++i) {
    const DialogControl& c = *all[i];
    if (platform::AccessKey(c.text()) != key || !c.enabled()) continue;
    if (c.kind() == ControlKind::Label || c.kind() == ControlKind::GroupBox) {
      // A label's key reaches the control after it.
      for (std::size_t j = i + 1; j < all.size(); ++j) {
        if (all[j]->TakesFocus() && all[j]->id() != platform::kUnaddressedControl) {
          // An edit box only gets the focus; another kind of control is clicked.
          if (all[j]->kind() == ControlKind::EditBox) {
            dialog_.MoveFocus(all[j]->id());
          } else {
            dialog_.Click(all[j]->id());
          }
          break;
        }
      }
    } else {
      dialog_.Click(c.id());
    }
    Sync();
    return;
  }
}

// Selects the next radio button of the group without wrapping. In a group at indices 3 to 5, with
// the next group starting at 6, Down on 5 sees the flag on 6 and stops, and Up on 3 stops at its
// own flag. Controls in between that are not focusable radio buttons are skipped.
void DialogView::MoveInRadioGroup(int direction) {
  const auto& all = dialog_.controls();
  std::size_t at = all.size();
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i]->id() == dialog_.focus()) at = i;
  if (at == all.size() || all[at]->kind() != ControlKind::RadioButton) return;
  std::size_t i = at;
  while (true) {
    if (direction > 0) {
      if (i + 1 >= all.size() || (all[i + 1]->resource().flags & flags::kGroupStart) != 0) return;
      ++i;
    } else {
      if ((all[i]->resource().flags & flags::kGroupStart) != 0 || i == 0) return;
      --i;
    }
    if (all[i]->kind() == ControlKind::RadioButton && all[i]->TakesFocus()) break;
  }
  dialog_.Click(all[i]->id());
  Sync();
}

// Returns whether the key was used here. Once the dialog has ended, every key counts as used.
bool DialogView::UserKey(int key, bool shift, bool alt) {
  if (dialog_.ended()) return true;
  if (key == FL_Tab && !alt) {
    const int next = NextTabStop(shift);
    if (next != -1) dialog_.MoveFocus(next);
    Sync();
    return true;
  }
  if (key == FL_Enter || key == FL_KP_Enter) {
    // A push button with the focus is the one Enter presses.
    const DialogControl* focused = dialog_.Find(dialog_.focus());
    if (focused != nullptr && focused->kind() == ControlKind::PushButton) {
      dialog_.Click(focused->id());
    } else {
      // Also reached with the focus on a DefaultPushButton, which is a kind of its own.
      dialog_.PressEnter();
    }
    Sync();
    return true;
  }
  if (key == FL_Escape) {
    UserCancel();
    return true;
  }
  if (key == FL_Up || key == FL_Left || key == FL_Down || key == FL_Right) {
    MoveInRadioGroup(key == FL_Up || key == FL_Left ? -1 : 1);
    // Arrow keys count as used even when no radio button has the focus and nothing moves.
    return true;
  }
  // The range test comes before isalnum, which is defined only for byte values and EOF, while
  // FLTK's codes for special keys lie far above.
  if (alt && key > 0 && key < 128 && std::isalnum(key)) {
    AccessKey(FoldNameByte(static_cast<char>(key)));
    return true;
  }
  return false;
}

}  // namespace host::gui

/*
 * Holds the state of an open dialog and turns input into notifications for its DialogEvents.
 * RunModal calls OnStart, may focus a first control and hands the window to the front end; methods
 * such as Click and Type change controls and then call Notify. Handlers run inside these calls and
 * may move the focus or end the dialog, so ended_ or focus_ is tested again after a focus change.
 * End only records the result, and from then on notifications are dropped. The set of open dialogs
 * lets DialogFromHandle check a handle without reading through it.
 */
#include "platform/dialog_window.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/dialog_calls.hpp"
#include "platform/dialog_front_end.hpp"
#include "dialogs/front_end_to_ask.hpp"
#include "resources/utf.hpp"

namespace platform {
namespace {

// The set is allocated once and never deleted, so a dialog destroyed while the program's statics
// go down can still take itself out of it.
std::set<const DialogWindow*>& OpenDialogs() {
  static auto* open = new std::set<const DialogWindow*>;
  return *open;
}

bool IsButtonLike(ControlKind kind) {
  return kind == ControlKind::CheckBox || kind == ControlKind::RadioButton || kind == ControlKind::PushButton ||
         kind == ControlKind::DefaultPushButton;
}

// The frame around the client area of a captioned dialog, in pixels.
constexpr int kFrameWidth = 3;
constexpr int kCaptionHeight = 22;

}  // namespace

// ---- Controls ----

DialogControl::DialogControl(DialogWindow& dialog, const DialogControlResource& resource)
    : dialog_(&dialog), resource_(&resource), text_(resource.text != nullptr ? resource.text : ""),
      enabled_((resource.flags & control_flags::kStartsDisabled) == 0) {}

HWND DialogControl::hwnd() const { return reinterpret_cast<HWND>(const_cast<DialogControl*>(this)); }

// An edit box reports Change even when the text stays the same, so a Change handler that sets its
// own box is entered again. The selection is reset first, as the old offsets may lie past the new
// end.
void DialogControl::SetText(std::string_view text) {
  text_.assign(text);
  selectionStart_ = selectionEnd_ = 0;
  if (kind() == ControlKind::EditBox) dialog_->Notify(id(), DialogNotification::Change);
}

void DialogControl::SetSelection(int start, int end) {
  const std::size_t size = text_.size();
  // A negative offset stands for the end of the text, larger ones are cut to it, and the two are
  // put in order so that the subtraction in SelectedText cannot wrap. With "abcd", (0, -1) selects
  // 0 to 4 and (3, 1) selects 1 to 3.
  const std::size_t from = start < 0 ? size : std::min(static_cast<std::size_t>(start), size);
  const std::size_t to = end < 0 ? size : std::min(static_cast<std::size_t>(end), size);
  selectionStart_ = std::min(from, to);
  selectionEnd_ = std::max(from, to);
}

std::string DialogControl::SelectedText() const {
  return text_.substr(selectionStart_, selectionEnd_ - selectionStart_);
}

bool DialogControl::HasFocus() const { return dialog_->focus() == id() && id() != kUnaddressedControl; }

bool DialogControl::TakesFocus() const {
  return enabled_ && kind() != ControlKind::Label && kind() != ControlKind::GroupBox;
}

// ---- The dialog ----

DialogWindow::DialogWindow(const DialogResource& resource, HWND owner, DialogEvents& events)
    : resource_(&resource), owner_(owner != nullptr ? owner : MainWindow()), events_(events) {
  controls_.reserve(resource.controlCount);
  for (std::size_t i = 0; i < resource.controlCount; ++i) {
    controls_.push_back(std::make_unique<DialogControl>(*this, resource.controls[i]));
  }
  const SIZE base = BaseUnits();
  // Template units are a quarter of the base width and an eighth of the base height. At 8 points
  // (6 by 13), 200 by 100 units give 300 by 162 pixels, and 306 by 190 with the frame and caption.
  const LONG width = resource.width * base.cx / 4 + 2 * kFrameWidth;
  const LONG height = resource.height * base.cy / 8 + 2 * kFrameWidth + kCaptionHeight;
  RECT ownerRect{};
  if (owner_ == nullptr || GetWindowRect(owner_, &ownerRect) == 0) ownerRect = kScreenRect;
  const LONG left = ownerRect.left + resource.x * base.cx / 4;
  const LONG top = ownerRect.top + resource.y * base.cy / 8;
  rect_ = RECT{left, top, left + width, top + height};
  OpenDialogs().insert(this);
}

DialogWindow::~DialogWindow() { OpenDialogs().erase(this); }

HWND DialogWindow::hwnd() const { return reinterpret_cast<HWND>(const_cast<DialogWindow*>(this)); }

DialogControl* DialogWindow::Find(int id) const {
  if (id == kUnaddressedControl) return nullptr;
  // With duplicate ids, the first in template order is found.
  for (const auto& control : controls_)
    if (control->id() == id) return control.get();
  return nullptr;
}

SIZE DialogWindow::BaseUnits() const {
  // The font's height in pixels at 96 pixels an inch, with its leading, and
  // the average width of its Latin letters in proportion: 8-point MS Sans
  // Serif gives the familiar 6 by 13.
  const int points = resource_->fontPoints > 0 ? resource_->fontPoints : 8;
  const LONG height = static_cast<LONG>(std::lround(points * 96.0 / 72.0)) + 2;
  // The added 6 rounds to the nearest: 10 points give a height of 13 + 2 = 15 and a width of 96 /
  // 13 = 7.
  const LONG width = (height * 6 + 6) / 13;
  return SIZE{width, height};
}

RECT DialogWindow::ControlRect(const DialogControl& control) const {
  const SIZE base = BaseUnits();
  const DialogControlResource& r = control.resource();
  const LONG left = r.x * base.cx / 4;
  const LONG top = r.y * base.cy / 8;
  return RECT{left, top, left + r.width * base.cx / 4, top + r.height * base.cy / 8};
}

void DialogWindow::MoveTo(int x, int y) {
  const LONG width = rect_.right - rect_.left;
  const LONG height = rect_.bottom - rect_.top;
  rect_ = RECT{x, y, x + width, y + height};
}

void DialogWindow::CenterOver(HWND other) {
  HWND over = other != nullptr ? other : owner_;
  RECT target{};
  if (over == nullptr || GetWindowRect(over, &target) == 0) target = kScreenRect;
  const LONG width = rect_.right - rect_.left;
  const LONG height = rect_.bottom - rect_.top;
  LONG left = target.left + (target.right - target.left - width) / 2;
  LONG top = target.top + (target.bottom - target.top - height) / 2;
  // Never off the screen, as far as the screen is large enough.
  left = std::max(kScreenRect.left, std::min(left, kScreenRect.right - width));
  // min comes before max, so a dialog taller than the screen keeps its top edge in view. On a
  // screen from 0 to 600, a dialog 200 high with a top of 450 moves to 400.
  top = std::max(kScreenRect.top, std::min(top, kScreenRect.bottom - height));
  MoveTo(left, top);
}

void DialogWindow::Notify(int id, DialogNotification notification) {
  if (id == kUnaddressedControl || ended_) return;
  events_.OnNotify(id, notification);
}

int DialogWindow::RunModal() {
  // A false OnStart, or a focus already set by it, leaves the focus as the handler put it.
  if (events_.OnStart() && !ended_ && focus_ == -1) {
    for (const auto& control : controls_) {
      if (control->TakesFocus() && control->id() != kUnaddressedControl &&
          (control->resource().flags & control_flags::kTabStop) != 0) {
        SetFocus(control->id());
        break;
      }
    }
  }
  // OnStart may have ended the dialog, and then the front end is not asked. A front end that
  // returns with the dialog still open counts as a cancel.
  if (!ended_) FrontEndToAsk().RunModal(*this);
  if (!ended_) End(IDCANCEL);
  return result_;
}

bool DialogWindow::Click(int id) {
  DialogControl* control = Find(id);
  if (control == nullptr || !control->enabled() || !IsButtonLike(control->kind()) || ended_) return false;
  if (control->TakesFocus()) SetFocus(id);
  // A focus handler ended the dialog. The click was accepted, hence true, but no check mark
  // changes and no Clicked follows.
  if (ended_) return true;
  if (control->kind() == ControlKind::CheckBox) {
    control->SetChecked(!control->checked());
  } else if (control->kind() == ControlKind::RadioButton) {
    // The group: from the nearest group start at or before it to the next.
    auto at = std::find_if(controls_.begin(), controls_.end(), [&](const auto& c) { return c.get() == control; });
    // For radio buttons A (group start), B and C followed by a button that starts a new group, a
    // click on B moves `first` back to A and `last` on to that button, so A and C are cleared.
    auto first = at;
    while (first != controls_.begin() && ((*first)->resource().flags & control_flags::kGroupStart) == 0) --first;
    auto last = at + 1;
    while (last != controls_.end() && ((*last)->resource().flags & control_flags::kGroupStart) == 0) ++last;
    for (auto it = first; it != last; ++it) {
      if ((*it)->kind() == ControlKind::RadioButton) (*it)->SetChecked(it == at);
    }
  }
  // Sent after the state change, so a handler reads the new check marks.
  Notify(id, DialogNotification::Clicked);
  return true;
}

bool DialogWindow::PressEnter() {
  if (ended_) return false;
  for (const auto& control : controls_) {
    if (control->kind() != ControlKind::DefaultPushButton) continue;
    // Only the first default button counts; when it is disabled, Enter does nothing. The focus
    // stays where it is, unlike with Click.
    if (!control->enabled()) return false;
    Notify(control->id(), DialogNotification::Clicked);
    return true;
  }
  return false;
}

bool DialogWindow::PressCancel() {
  if (ended_) return false;
  const DialogControl* cancel = Find(IDCANCEL);
  if (cancel == nullptr || !cancel->enabled()) return false;
  // Goes the way of a click, so the handler for IDCANCEL decides whether the dialog closes.
  Notify(IDCANCEL, DialogNotification::Clicked);
  return true;
}

bool DialogWindow::Type(int id, std::string_view text, bool append) {
  DialogControl* control = Find(id);
  if (control == nullptr || !control->enabled() || control->kind() != ControlKind::EditBox || ended_) return false;
  SetFocus(id);
  if (ended_) return true;
  // Read after SetFocus, so that appending keeps what a focus handler did to this text.
  std::string typed = append ? control->text_ : std::string();
  std::size_t room = std::string::npos;
  // limit_ counts bytes, and 0 means no limit. With a limit of 5 and "abc" in the box, room is 2;
  // a text at or over the limit leaves 0, where the plain subtraction could wrap.
  if (control->limit_ > 0) room = control->limit_ > typed.size() ? control->limit_ - typed.size() : 0;
  const std::size_t kept = room == std::string::npos ? text.size() : utf8::FittingPrefix(std::string(text).c_str(), room);
  typed.append(text.substr(0, std::min(kept, text.size())));
  control->text_ = std::move(typed);
  control->selectionStart_ = control->selectionEnd_ = control->text_.size();
  Notify(id, DialogNotification::Change);
  return true;
}

bool DialogWindow::MoveFocus(int id) {
  DialogControl* control = Find(id);
  if (control == nullptr || !control->TakesFocus() || ended_) return false;
  SetFocus(id);
  // Reached from outside, an edit box shows its whole text selected.
  if (control->kind() == ControlKind::EditBox && focus_ == id) control->SetSelection(0, -1);
  return true;
}

void DialogWindow::SetFocus(int id) {
  if (id == focus_) return;
  const int previous = focus_;
  // Changed before KillFocus goes out, so its handler already sees the new place. An id without a
  // control clears the focus to -1.
  focus_ = Find(id) != nullptr ? id : -1;
  const int now = focus_;
  if (previous != -1) Notify(previous, DialogNotification::KillFocus);
  // A handler of the focus loss may have moved the focus elsewhere.
  if (now != -1 && focus_ == now) Notify(now, DialogNotification::SetFocus);
}

void DialogWindow::End(int result) {
  // The first result stands: a later End changes nothing.
  if (ended_) return;
  ended_ = true;
  result_ = result;
}

DialogWindow* DialogFromHandle(HWND window) {
  auto* dialog = reinterpret_cast<DialogWindow*>(window);
  // The pointer is only compared with those in the set, not followed, so a handle of another kind
  // gives null.
  return OpenDialogs().count(dialog) != 0 ? dialog : nullptr;
}

}  // namespace platform

#pragma once
// A dialog while it is open: its controls with their states, the focus, the
// events it sends to the code behind it, and the modal loop.
//
// The code behind a dialog (a framework class, or any DialogEvents) sets and
// reads control states; a front end (platform/dialog_front_end.hpp) plays the
// user: it clicks, types and moves the focus through the "user" calls below
// until the dialog ends. Neither knows the other.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hostapi/win_types.hpp"
#include "platform/dialog_resources.hpp"
#include "platform/export.hpp"

namespace platform {

enum class DialogNotification {
  Clicked,    // a button was pressed (also OK and Cancel: ids 1 and 2)
  SetFocus,   // the control received the focus
  KillFocus,  // the control lost the focus
  Change,     // an edit box's text changed
};

// What the dialog tells the code behind it.
class DialogEvents {
 public:
  // Once, before the user can act. True: the focus goes to the first control
  // that takes it; false: the code has placed the focus itself.
  virtual bool OnStart() = 0;
  virtual void OnNotify(int controlId, DialogNotification notification) = 0;

 protected:
  ~DialogEvents() = default;
};

class DialogWindow;

class PLATFORM_API DialogControl {
 public:
  DialogControl(DialogWindow& dialog, const DialogControlResource& resource);
  DialogControl(const DialogControl&) = delete;
  DialogControl& operator=(const DialogControl&) = delete;

  int id() const { return resource_->id; }
  ControlKind kind() const { return resource_->kind; }
  const DialogControlResource& resource() const { return *resource_; }
  HWND hwnd() const;
  DialogWindow& dialog() const { return *dialog_; }

  // Text: for an edit box its content, for the others its caption (with its
  // "&"). Setting an edit box's text from code is not cut by its limit, as
  // the limit holds for what the user types; it selects nothing and sends
  // Change.
  const std::string& text() const { return text_; }
  void SetText(std::string_view text);

  // Check boxes and radio buttons.
  bool checked() const { return checked_; }
  void SetChecked(bool checked) { checked_ = checked; }

  bool enabled() const { return enabled_; }
  void Enable(bool enabled) { enabled_ = enabled; }

  // Edit boxes: at most `limit` bytes may be typed (0: no limit of ours).
  std::size_t limit() const { return limit_; }
  void SetLimit(std::size_t limit) { limit_ = limit; }

  // Selection in bytes of the text, [start, end). `end` -1 selects to the end
  // of the text; SetSelection(0, -1) selects it all.
  void SetSelection(int start, int end);
  std::size_t selectionStart() const { return selectionStart_; }
  std::size_t selectionEnd() const { return selectionEnd_; }
  std::string SelectedText() const;

  bool HasFocus() const;
  // Enabled, and of a kind that takes the focus (not a label or group box).
  bool TakesFocus() const;

 private:
  friend class DialogWindow;
  DialogWindow* dialog_;
  const DialogControlResource* resource_;
  std::string text_;
  bool checked_ = false;
  bool enabled_ = true;
  std::size_t limit_ = 0;
  std::size_t selectionStart_ = 0;
  std::size_t selectionEnd_ = 0;
};

class PLATFORM_API DialogWindow {
 public:
  // `owner` may be null: the main window (dialog_calls.hpp) then owns it.
  DialogWindow(const DialogResource& resource, HWND owner, DialogEvents& events);
  ~DialogWindow();
  DialogWindow(const DialogWindow&) = delete;
  DialogWindow& operator=(const DialogWindow&) = delete;

  // Sends OnStart, then hands the dialog to the current front end until
  // it ends; gives the result given to End. A front end that returns with the
  // dialog still open has it closed with IDCANCEL.
  int RunModal();

  const DialogResource& resource() const { return *resource_; }
  UINT templateId() const { return resource_->id; }
  const char* caption() const { return resource_->caption; }
  HWND hwnd() const;
  HWND owner() const { return owner_; }

  // Controls in tab order; Find gives null for an id the dialog lacks.
  const std::vector<std::unique_ptr<DialogControl>>& controls() const { return controls_; }
  DialogControl* Find(int id) const;

  // Place in screen pixels; the size follows from the template's dialog
  // units and the font's base units.
  RECT windowRect() const { return rect_; }
  SIZE BaseUnits() const;
  RECT ControlRect(const DialogControl& control) const;  // pixels, within the dialog
  void MoveTo(int x, int y);
  // Centres the dialog over `other`, or its owner when null, or the screen
  // when neither is placed.
  void CenterOver(HWND other);

  // ---- The user's actions (front ends). Each gives false, doing nothing,
  // when the control is missing or disabled. ----
  // A mouse click: the focus moves to the control (when it takes focus), a
  // check box toggles, a radio button is checked and the others of its group
  // cleared, then Clicked is sent for buttons, check boxes and radios.
  bool Click(int id);
  // Types into an edit box: the focus moves into it, then the text replaces
  // the whole content (append false) or goes at its end, cut at the limit.
  bool Type(int id, std::string_view text, bool append);
  // The Enter key: the default push button's command, with the focus left
  // where it is (so an edit box keeps it and hears no focus loss).
  bool PressEnter();
  // The Escape key or the window's close box: Cancel's command (id 2), with
  // the focus left where it is; false when the dialog has no enabled Cancel.
  bool PressCancel();
  // Moves the focus (as Tab or a click would): KillFocus to the control that
  // had it, SetFocus to the new one.
  bool MoveFocus(int id);

  // ---- The code's side ----
  // Moves the focus from code (no check for enabling); -1 when no control has it.
  void SetFocus(int id);
  int focus() const { return focus_; }
  void End(int result);
  bool ended() const { return ended_; }
  int result() const { return result_; }

 private:
  friend class DialogControl;
  void Notify(int id, DialogNotification notification);
  const DialogResource* resource_;
  HWND owner_;
  DialogEvents& events_;
  std::vector<std::unique_ptr<DialogControl>> controls_;
  RECT rect_{};
  int focus_ = -1;
  bool ended_ = false;
  int result_ = 0;
};

// The open dialog a handle names; null for any other handle.
PLATFORM_API DialogWindow* DialogFromHandle(HWND window);

// Draws the dialog as it now stands (caption, controls with their texts,
// states and enabling) into a PNG file at `scale` pixels a screen pixel,
// written whole as every picture is (platform/gdi_surfaces.hpp); false when
// the file cannot be written, the last-error value saying why (it is set to
// 0 first). The template's font is stood in
// for by the drawing's own: DejaVu Sans, and for Chinese texts the CJK font
// the machine has.
PLATFORM_API bool SaveDialogPicture(const DialogWindow& dialog, const std::string& path, int scale = 2);

}  // namespace platform

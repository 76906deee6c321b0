/*
 * Runs a modal dialog whose events go to a plain callback procedure. DialogBoxParamA wraps the
 * procedure in ProcedureEvents and runs a DialogWindow with it: the procedure gets WM_INITDIALOG
 * first, then WM_COMMAND for control events, and WM_DESTROY last. It closes the dialog through
 * EndDialog and can keep one value per open dialog under DWLP_USER, which is dropped before
 * DialogBoxParamA returns.
 */
#include "platform/dialog_procedure.hpp"

#include <map>

#include "platform/dialog_resources.hpp"
#include "platform/dialog_window.hpp"

namespace {

// What each open dialog's procedure keeps with it. One thread opens
// dialogs; no lock.
std::map<HWND, std::intptr_t>& KeptValues() {
  static std::map<HWND, std::intptr_t> values;
  return values;
}

UINT CodeOf(platform::DialogNotification notification) {
  switch (notification) {
    case platform::DialogNotification::Clicked:
      return BN_CLICKED;
    case platform::DialogNotification::SetFocus:
      return EN_SETFOCUS;
    case platform::DialogNotification::KillFocus:
      return EN_KILLFOCUS;
    case platform::DialogNotification::Change:
      return EN_CHANGE;
  }
  return BN_CLICKED;
}

// The dialog's events as messages to the procedure.
class ProcedureEvents final : public platform::DialogEvents {
 public:
  ProcedureEvents(DLGPROC procedure, std::intptr_t param) : procedure_(procedure), param_(param) {}
  // The window's constructor needs the events object, so the handle can only be filled in
  // afterwards. This must happen before RunModal, or the procedure would be called with a null
  // handle.
  void Bind(const platform::DialogWindow& window) { hwnd_ = window.hwnd(); }

  // A nonzero answer lets RunModal choose the first focus.
  bool OnStart() override { return procedure_(hwnd_, WM_INITDIALOG, 0, param_) != 0; }
  void OnNotify(int controlId, platform::DialogNotification notification) override {
    // The code goes in the upper 16 bits and the id in the lower 16: code 2 from control 5 gives
    // 0x00020005.
    const std::uintptr_t wParam =
        (static_cast<std::uintptr_t>(CodeOf(notification)) << 16) | (static_cast<std::uintptr_t>(controlId) & 0xFFFFu);
    procedure_(hwnd_, WM_COMMAND, wParam, 0);
  }
  // Called directly, because DialogWindow passes on no notification once it has ended.
  void Destroyed() { procedure_(hwnd_, WM_DESTROY, 0, 0); }

 private:
  DLGPROC procedure_;
  std::intptr_t param_;
  HWND hwnd_ = nullptr;
};

}  // namespace

extern "C" {

std::intptr_t DialogBoxParamA(HINSTANCE module, UINT templateId, HWND owner, DLGPROC procedure,
                              std::intptr_t param) {
  if (procedure == nullptr) return -1;
  const platform::DialogResource* resource = platform::FindDialogTemplate(module, templateId);
  if (resource == nullptr) return -1;
  ProcedureEvents events(procedure, param);
  platform::DialogWindow window(*resource, owner, events);
  events.Bind(window);
  // Declared after the window, so it runs before the window is destroyed. Without it a later
  // dialog at the same address would find the old value.
  struct Forget {
    HWND hwnd;
    ~Forget() { KeptValues().erase(hwnd); }
  } forget{window.hwnd()};
  const int result = window.RunModal();
  events.Destroyed();
  return result;
}

BOOL EndDialog(HWND dialog, std::intptr_t result) {
  platform::DialogWindow* window = platform::DialogFromHandle(dialog);
  if (window == nullptr) return FALSE_;
  window->End(static_cast<int>(result));
  return TRUE_;
}

std::intptr_t SetWindowLongPtrA(HWND window, int index, std::intptr_t value) {
  // Zero means a refused call as well as a first value being set.
  if (index != DWLP_USER || platform::DialogFromHandle(window) == nullptr) return 0;
  std::intptr_t& kept = KeptValues()[window];
  const std::intptr_t before = kept;
  kept = value;
  return before;
}

std::intptr_t GetWindowLongPtrA(HWND window, int index) {
  if (index != DWLP_USER) return 0;
  // Uses find, since the map's operator[] would add an entry on a mere read.
  auto it = KeptValues().find(window);
  return it != KeptValues().end() ? it->second : 0;
}

}  // extern "C"

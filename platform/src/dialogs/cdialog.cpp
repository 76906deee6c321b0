/*
 * Connects a dialog class to the window that runs it: DoModal looks up the template, puts a
 * DialogWindow on the stack and points window_ at it while RunModal lasts. The window calls back
 * through OnStart and OnNotify, and OnNotify picks a handler from the message maps. Handlers read
 * and change controls through the item methods, which find no control while window_ is null, and
 * finish with EndDialog, whose value DoModal returns.
 */
#include <algorithm>
#include <cstring>

#include "platform/dialog_framework.hpp"
#include "platform/dialog_resources.hpp"
#include "platform/module_state.hpp"
#include "resources/utf.hpp"

CDialog::CDialog(UINT templateId, HWND parent) : templateId_(templateId), parent_(parent) {}

CDialog::~CDialog() = default;

const DialogMessageMap* CDialog::GetMessageMap() const {
  static const DialogMessageMapEntry entries[] = {
      OnClicked(IDOK, &CDialog::OnOK),
      OnClicked(IDCANCEL, &CDialog::OnCancel),
  };
  static const DialogMessageMap map{nullptr, entries, std::size(entries)};
  return &map;
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE_);
  return TRUE_;
}

// Data that fails the exchange keeps the dialog open: UpdateData gives FALSE_ and EndDialog is not
// reached.
void CDialog::OnOK() {
  if (!UpdateData(TRUE_)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

std::intptr_t CDialog::DoModal() {
  const platform::DialogResource* resource = platform::FindDialogTemplate(AfxGetResourceHandle(), templateId_);
  if (resource == nullptr) return -1;
  platform::DialogWindow window(*resource, parent_, *this);
  // Set before RunModal, since OnStart runs inside it and OnInitDialog needs the window for
  // UpdateData. It is cleared again while the local window still lives, so later calls meet null
  // and not a dead object.
  window_ = &window;
  const int result = window.RunModal();
  window_ = nullptr;
  return result;
}

bool CDialog::OnStart() { return OnInitDialog() != FALSE_; }

void CDialog::OnNotify(int controlId, platform::DialogNotification notification) {
  // The walk starts at the map GetMessageMap returns and goes on to its bases; the first match
  // ends it, so a derived entry for IDOK hides the OnOK entry above.
  for (const DialogMessageMap* map = GetMessageMap(); map != nullptr; map = map->base) {
    for (std::size_t i = 0; i < map->count; ++i) {
      const DialogMessageMapEntry& entry = map->entries[i];
      if (entry.notification != notification || controlId < entry.controlId || controlId > entry.lastControlId)
        continue;
      if (entry.rangeHandler != nullptr) {
        (this->*entry.rangeHandler)(controlId);
      } else {
        (this->*entry.handler)();
      }
      return;
    }
  }
}

void CDialog::EndDialog(int result) {
  if (window_ != nullptr) window_->End(result);
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  if (window_ == nullptr) return FALSE_;
  CDataExchange dx(*this, saveAndValidate != FALSE_);
  DoDataExchange(&dx);
  return dx.failed() ? FALSE_ : TRUE_;
}

platform::DialogControl* CDialog::GetDlgItem(int id) const { return window_ != nullptr ? window_->Find(id) : nullptr; }

HWND CDialog::GetSafeHwnd() const { return window_ != nullptr ? window_->hwnd() : nullptr; }

// Any value but BST_UNCHECKED checks the button, so IsDlgButtonChecked can give back just two
// states.
void CDialog::CheckDlgButton(int id, UINT check) {
  if (platform::DialogControl* control = GetDlgItem(id)) control->SetChecked(check != BST_UNCHECKED);
}

UINT CDialog::IsDlgButtonChecked(int id) const {
  const platform::DialogControl* control = GetDlgItem(id);
  return control != nullptr && control->checked() ? BST_CHECKED : BST_UNCHECKED;
}

void CDialog::CheckRadioButton(int firstId, int lastId, int checkedId) {
  if (window_ == nullptr) return;
  for (const auto& control : window_->controls()) {
    // Goes by id range, not by template group as DialogWindow::Click does. A checkedId outside the
    // range leaves the radio buttons in it all cleared.
    if (control->id() >= firstId && control->id() <= lastId && control->kind() == platform::ControlKind::RadioButton) {
      control->SetChecked(control->id() == checkedId);
    }
  }
}

void CDialog::SetDlgItemText(int id, const char* text) {
  if (platform::DialogControl* control = GetDlgItem(id)) control->SetText(text != nullptr ? text : "");
}

int CDialog::GetDlgItemText(int id, char* buffer, int size) const {
  if (buffer == nullptr || size <= 0) return 0;
  const platform::DialogControl* control = GetDlgItem(id);
  const std::string text = control != nullptr ? control->text() : std::string();
  // One byte is held back for the terminator: a size of 10 leaves at most 9 bytes of text.
  const std::size_t n = platform::utf8::FittingPrefix(text.c_str(), static_cast<std::size_t>(size) - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

std::string CDialog::GetDlgItemText(int id) const {
  const platform::DialogControl* control = GetDlgItem(id);
  return control != nullptr ? control->text() : std::string();
}

void CDialog::GotoDlgCtrl(int id) {
  if (window_ == nullptr) return;
  window_->SetFocus(id);
  platform::DialogControl* control = window_->Find(id);
  if (control != nullptr && control->kind() == platform::ControlKind::EditBox) control->SetSelection(0, -1);
}

void CDialog::CenterWindow(HWND alternateOwner) {
  if (window_ != nullptr) window_->CenterOver(alternateOwner);
}

int CDialog::MessageBox(const char* text, const char* caption, UINT type) {
  return MessageBoxA(GetSafeHwnd(), text, caption != nullptr ? caption : (window_ != nullptr ? window_->caption() : ""),
                     type);
}

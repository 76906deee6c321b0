#pragma once
// The application framework's dialog class: a dialog's code derives from
// CDialog, overrides what it needs (OnInitDialog, DoDataExchange, OnOK,
// OnCancel) and binds control events to its member functions with a message
// map:
//
//   const DialogMessageMap* CMyDlg::GetMessageMap() const {
//     static const DialogMessageMapEntry entries[] = {
//         OnClicked(410, &CMyDlg::OnUseBoth),
//         OnKillFocus(440, &CMyDlg::OnLeaveWindow),
//         OnKillFocusRange(600, 650, &CMyDlg::OnLeaveBox),  // told which box
//     };
//     static const DialogMessageMap map{CDialog::GetMessageMap(), entries, std::size(entries)};
//     return &map;
//   }
//
// Data exchange moves values between members and controls; on the way in it
// checks them, and a failed check shows the framework's standard message,
// puts the focus into the failing box and keeps the dialog open.
#include <cstddef>
#include <string>

#include "hostapi/win_types.hpp"
#include "platform/dialog_calls.hpp"
#include "platform/dialog_window.hpp"
#include "platform/export.hpp"

class CDialog;

using DialogHandler = void (CDialog::*)();
// The handler of a range entry, told which control of the range it is.
using DialogRangeHandler = void (CDialog::*)(int controlId);

// One control (`lastControlId` equal to `controlId`, and `handler`), or the
// controls from `controlId` to `lastControlId` with one `rangeHandler`.
struct DialogMessageMapEntry {
  platform::DialogNotification notification;
  int controlId;
  int lastControlId;
  DialogHandler handler;
  DialogRangeHandler rangeHandler;
};

// A class's entries, then its base class's map.
struct DialogMessageMap {
  const DialogMessageMap* base;
  const DialogMessageMapEntry* entries;
  std::size_t count;
};

template <class Dialog>
constexpr DialogMessageMapEntry OnNotification(platform::DialogNotification notification, int id,
                                               void (Dialog::*handler)()) {
  return DialogMessageMapEntry{notification, id, id, static_cast<DialogHandler>(handler), nullptr};
}
template <class Dialog>
constexpr DialogMessageMapEntry OnNotificationRange(platform::DialogNotification notification, int firstId, int lastId,
                                                    void (Dialog::*handler)(int controlId)) {
  return DialogMessageMapEntry{notification, firstId, lastId, nullptr, static_cast<DialogRangeHandler>(handler)};
}
template <class Dialog>
constexpr DialogMessageMapEntry OnClicked(int id, void (Dialog::*handler)()) {
  return OnNotification(platform::DialogNotification::Clicked, id, handler);
}
template <class Dialog>
constexpr DialogMessageMapEntry OnKillFocus(int id, void (Dialog::*handler)()) {
  return OnNotification(platform::DialogNotification::KillFocus, id, handler);
}
template <class Dialog>
constexpr DialogMessageMapEntry OnKillFocusRange(int firstId, int lastId, void (Dialog::*handler)(int controlId)) {
  return OnNotificationRange(platform::DialogNotification::KillFocus, firstId, lastId, handler);
}

inline constexpr UINT BST_UNCHECKED = 0;
inline constexpr UINT BST_CHECKED = 1;

// The framework's own messages, in its string table (English and Simplified
// Chinese).
inline constexpr UINT AFX_IDP_PARSE_NUMBER = 61700;  // "not a number"
inline constexpr UINT AFX_IDP_PARSE_RANGE = 61701;   // "out of range", with %1 and %2

class PLATFORM_API CDataExchange {
 public:
  CDataExchange(CDialog& dialog, bool saveAndValidate);

  // True: controls to members, with the checks; false: members to controls.
  const bool m_bSaveAndValidate;
  CDialog* const m_pDlgWnd;

  // The edit box that the checks after it are about.
  void PrepareEditCtrl(int id) { lastEdit_ = id; }
  // Shows `message` in a message box, puts the focus into the prepared box
  // with its text selected, and marks the exchange failed: every exchange
  // and check after it does nothing.
  void Fail(const std::string& message);
  bool failed() const { return failed_; }

 private:
  int lastEdit_ = -1;
  bool failed_ = false;
};

// Numbers: the whole text (spaces around it aside) must be a finite number.
PLATFORM_API void DDX_Text(CDataExchange* dx, int id, double& value);
PLATFORM_API void DDX_Text(CDataExchange* dx, int id, int& value);
PLATFORM_API void DDX_Text(CDataExchange* dx, int id, std::string& value);
PLATFORM_API void DDX_Check(CDataExchange* dx, int id, int& value);
// After the DDX_Text of its box: `value` must lie in [minimum, maximum].
PLATFORM_API void DDV_MinMaxDouble(CDataExchange* dx, double value, double minimum, double maximum);
PLATFORM_API void DDV_MinMaxInt(CDataExchange* dx, int value, int minimum, int maximum);

class PLATFORM_API CDialog : private platform::DialogEvents {
 public:
  // `parent` null: the host's main window owns the dialog.
  explicit CDialog(UINT templateId, HWND parent = nullptr);
  virtual ~CDialog();
  CDialog(const CDialog&) = delete;
  CDialog& operator=(const CDialog&) = delete;

  virtual const DialogMessageMap* GetMessageMap() const;

 protected:
  virtual void DoDataExchange(CDataExchange* dx);

 public:
  // Moves the members into the controls; TRUE sends the focus to the first
  // control that takes it.
  virtual BOOL OnInitDialog();
  // Checks and moves the controls into the members; ends with IDOK when
  // that succeeds.
  virtual void OnOK();
  virtual void OnCancel();

  // Finds the template in the current module state's resources and runs the
  // dialog modally; the result given to EndDialog, or -1 when there is no
  // such template.
  std::intptr_t DoModal();
  void EndDialog(int result);

  // The class as the code behind a dialog that a plain dialog procedure
  // opened (platform/dialog_procedure.hpp): it works on `window` (null: no
  // longer), and the procedure hands it each notification to dispatch
  // through the message map.
  void AttachWindow(platform::DialogWindow* window) { window_ = window; }
  void Dispatch(int controlId, platform::DialogNotification notification) { OnNotify(controlId, notification); }
  BOOL UpdateData(BOOL saveAndValidate = TRUE_);

  // The controls, while the dialog is open (null otherwise or for an id the
  // template lacks).
  platform::DialogControl* GetDlgItem(int id) const;
  HWND GetSafeHwnd() const;
  platform::DialogWindow* window() const { return window_; }

  void CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;
  void CheckRadioButton(int firstId, int lastId, int checkedId);
  void SetDlgItemText(int id, const char* text);
  // Copies at most size - 1 bytes of the text (cut on a character boundary)
  // and a NUL; gives the bytes copied.
  int GetDlgItemText(int id, char* buffer, int size) const;
  std::string GetDlgItemText(int id) const;
  void GotoDlgCtrl(int id);
  void CenterWindow(HWND alternateOwner = nullptr);
  // A message box owned by the dialog.
  int MessageBox(const char* text, const char* caption = nullptr, UINT type = MB_OK);

 private:
  bool OnStart() override;  // DialogEvents
  void OnNotify(int controlId, platform::DialogNotification notification) override;

  UINT templateId_;
  HWND parent_;
  platform::DialogWindow* window_ = nullptr;
};

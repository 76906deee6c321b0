#pragma once
// What the three option dialogs (run options, peak alignment, print
// options) share. Each works on one instance's client record, which leads to
// its options and the command processor; its command shows it through
// ShowOptionsDialog (options/show_options_dialog.hpp), owned by the
// processor's window. It opens centred over that window, its Help button
// opens Quillet's help at the dialog's own context, and Cancel stores
// nothing.
#include <cstdint>

#include "hostapi/server.hpp"
#include "platform/dialog_framework.hpp"

namespace quillet {

class COptionDialog : public CDialog {
 public:
  ~COptionDialog() override;

  // The dialog as the code behind a window that a plain dialog procedure
  // opened (options/dialog_procedures.hpp), as the older host runs some of
  // them: such a dialog is centred with the host's CenterDialog and closes
  // with 0 on Cancel. Null: the window has gone.
  void AttachToProcedure(platform::DialogWindow* window);

  void OnCancel() override;

 protected:
  COptionDialog(UINT templateId, std::uintptr_t helpContext, hostapi::CCpClient* client, HWND owner);

  hostapi::CCpClient* client() const { return client_; }

  // The last step of OnInitDialog: centres the dialog over its owner.
  void Centre();
  void OnHelp();

  bool Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }
  // Enables control `id` when the template has it.
  void Enable(int id, bool enable);

 private:
  hostapi::CCpClient* client_;
  std::uintptr_t helpContext_;
  bool byProcedure_ = false;
};

}  // namespace quillet

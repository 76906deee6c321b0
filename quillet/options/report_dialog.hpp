#pragma once
// The Print Options dialog: what a printed report holds, the
// page orientation, and the chromatogram pages. The page controls are open
// only while a chromatogram is printed (and the page values only for
// multiple pages); OK writes the record and cannot fail.
#include "hostapi/server.hpp"
#include "platform/dialog_framework.hpp"

namespace quillet {

class CReportDialog : public CDialog {
 public:
  CReportDialog(hostapi::CCpClient* client, HWND owner);
  ~CReportDialog() override;

  const DialogMessageMap* GetMessageMap() const override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 public:
  BOOL OnInitDialog() override;

 private:
  void ApplyEnableRule();
  void OnLeaveMinutes();
  void OnLeaveStart();
  void OnOkCommand();
  void OnCancelCommand();
  void OnHelp();

  hostapi::CCpClient* client_;
  HWND owner_;
  // Bound by the data exchange.
  platform::DialogControl* minutesBox_ = nullptr;
  platform::DialogControl* startBox_ = nullptr;
};

}  // namespace quillet

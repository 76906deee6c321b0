#pragma once
// The Print Options dialog: what a printed report holds, the
// page orientation, and the chromatogram pages. The page controls are open
// only while a chromatogram is printed (and the page values only for
// multiple pages); OK writes the record and cannot fail.
#include "options/option_dialog.hpp"
#include "resources/dialog_ids.hpp"

namespace quillet {

class CReportDialog : public COptionDialog {
 public:
  static constexpr UINT kTemplate = dialog_ids::kReportTemplate;

  CReportDialog(hostapi::CCpClient* client, HWND owner);

  const DialogMessageMap* GetMessageMap() const override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void ApplyEnableRule();
  void OnLeaveMinutes();
  void OnLeaveStart();

  // Bound by the data exchange.
  platform::DialogControl* minutesBox_ = nullptr;
  platform::DialogControl* startBox_ = nullptr;
};

}  // namespace quillet

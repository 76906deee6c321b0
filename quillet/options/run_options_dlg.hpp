#pragma once
// The run-options dialog on template 104. It reads the instance's
// RunOptions when it opens, keeps its controls consistent with each other
// and with what the installation offers while the user works, checks the
// Sorvex file, and writes the record on OK.
#include "hostapi/server.hpp"
#include "platform/dialog_framework.hpp"

namespace quillet {

class CLCMSRunDlg : public CDialog {
 public:
  // `client` leads to the instance's run options and the command processor.
  explicit CLCMSRunDlg(hostapi::CCpClient* client, HWND parent = nullptr);
  ~CLCMSRunDlg() override;

  const DialogMessageMap* GetMessageMap() const override;

 protected:
  // The framework's check of the two number boxes on OK.
  void DoDataExchange(CDataExchange* dx) override;

 public:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  void OnUseLcAndMs();
  void OnMode();
  void OnLeaveRtWindow();
  void OnFilteredRawData();
  void OnRunSorvex();
  void OnBrowse();
  void OnHelp();

  void EnablePeakMatching(bool enable);
  void Enable(int id, bool enable);
  bool Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }
  void SetNumber(int id, double value, int decimals);
  void ShowSorvexError(UINT message);

  hostapi::CCpClient* client_;
  double m_rtWindow = 0.0;            // bound to box 440 for the check on OK
  double m_ionAbundancePercent = 0.0;  // bound to box 510
};

}  // namespace quillet

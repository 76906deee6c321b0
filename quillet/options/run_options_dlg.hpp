#pragma once
// The run-options dialog. It reads the instance's RunOptions when it opens,
// keeps its controls consistent with each other and with what the
// installation offers while the user works, checks the Sorvex file, and
// writes the record on OK.
#include "hostapi/server.hpp"
#include "options/run_options.hpp"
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

  // What the installation offers, looked up when the dialog starts and again
  // at every click on Filtered raw data.
  struct Offered {
    bool deconvolution = false;
    bool sorvex = false;
  };
  Offered LookUpOffered() const;
  void LoadSorvexControls(const RunOptions& run);
  // Every control's enabling, from the check states and what is offered.
  void UpdateEnabling();
  void Enable(int id, bool enable);
  bool Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }
  void SetNumber(int id, double value, int decimals);
  void ShowSorvexError(UINT message);
  // The record as the controls give it, `run` otherwise.
  RunOptions FromControls(const RunOptions& run, const char* sorvexFile) const;

  hostapi::CCpClient* client_;
  Offered offered_;
  double m_rtWindow = 0.0;             // bound to the RT-window box for the check on OK
  double m_ionAbundancePercent = 0.0;  // bound to the ion-abundance box
};

}  // namespace quillet

#pragma once
// The run-options dialog. It reads the instance's RunOptions when it opens,
// keeps its controls consistent with each other and with what the
// installation offers while the user works, checks the Sorvex file, and
// writes the record on OK.
#include "options/option_dialog.hpp"
#include "options/run_options.hpp"
#include "resources/dialog_ids.hpp"

namespace quillet {

class CLCMSRunDlg : public COptionDialog {
 public:
  static constexpr UINT kTemplate = dialog_ids::kRunOptionsTemplate;

  CLCMSRunDlg(hostapi::CCpClient* client, HWND owner);

  const DialogMessageMap* GetMessageMap() const override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  // The framework's check of the two number boxes on OK.
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void OnUseLcAndMs();
  void OnMode();
  void OnLeaveRtWindow();
  void OnFilteredRawData();
  void OnRunSorvex();
  void OnBrowse();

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
  void SetNumber(int id, double value, int decimals);
  void ShowSorvexError(UINT message);
  // The record as the controls give it, `run` otherwise.
  RunOptions FromControls(const RunOptions& run, const char* sorvexFile) const;

  Offered offered_;
  double m_rtWindow = 0.0;             // bound to the RT-window box for the check on OK
  double m_ionAbundancePercent = 0.0;  // bound to the ion-abundance box
};

}  // namespace quillet

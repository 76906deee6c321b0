#pragma once
// The Peak Alignment dialog: the six alignment values in six
// boxes, each normalised when it is left, written back as a whole on OK when
// the stretch pair is complete (both peaks set or both empty).
#include <array>

#include "hostapi/server.hpp"
#include "platform/dialog_framework.hpp"

namespace quillet {

class CPeakAlignmentDialog : public CDialog {
 public:
  CPeakAlignmentDialog(hostapi::CCpClient* client, HWND owner);
  ~CPeakAlignmentDialog() override;

  const DialogMessageMap* GetMessageMap() const override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 public:
  BOOL OnInitDialog() override;

 private:
  static constexpr int kBoxes = 6;
  // One of the six boxes (dialog_ids::kPeakAlignmentBoxes) lost the focus.
  void OnLeaveBox(int id);
  void OnOkCommand();
  void OnCancelCommand();
  void OnHelp();
  void ApplyLeaveRule(int index);

  hostapi::CCpClient* client_;
  std::array<platform::DialogControl*, kBoxes> boxes_{};
};

}  // namespace quillet

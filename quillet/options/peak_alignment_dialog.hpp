#pragma once
// The Peak Alignment dialog: the six alignment values in six
// boxes, each normalised when it is left, written back as a whole on OK when
// the stretch pair is complete (both peaks set or both empty).
#include <array>

#include "options/option_dialog.hpp"
#include "resources/dialog_ids.hpp"

namespace quillet {

class CPeakAlignmentDialog : public COptionDialog {
 public:
  static constexpr UINT kTemplate = dialog_ids::kPeakAlignmentTemplate;

  CPeakAlignmentDialog(hostapi::CCpClient* client, HWND owner);

  const DialogMessageMap* GetMessageMap() const override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  static constexpr int kBoxes = 6;
  // One of the six boxes (dialog_ids::kPeakAlignmentBoxes) lost the focus.
  void OnLeaveBox(int id);
  void ApplyLeaveRule(int index);

  std::array<platform::DialogControl*, kBoxes> boxes_{};
};

}  // namespace quillet

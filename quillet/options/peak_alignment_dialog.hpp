#pragma once
// The Peak Alignment dialog (template 101): the six alignment values in six
// boxes, each normalised when it is left, written back as a whole on OK when
// the stretch pair is complete (both peaks set or both empty).
#include <array>

#include "hostapi/server.hpp"
#include "platform/dialog_framework.hpp"

namespace quillet {

inline constexpr UINT kPeakAlignmentTemplate = 101;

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
  // Box 600 + 10 * index.
  static constexpr int kBoxes = 6;
  void OnLeave600();
  void OnLeave610();
  void OnLeave620();
  void OnLeave630();
  void OnLeave640();
  void OnLeave650();
  void OnOkCommand();
  void OnCancelCommand();
  void OnHelp();
  void ApplyLeaveRule(int index);

  hostapi::CCpClient* client_;
  std::array<platform::DialogControl*, kBoxes> boxes_{};
};

}  // namespace quillet

#include "options/report_dialog.hpp"

#include <string>

#include "options/dialog_numbers.hpp"
#include "options/option_limits.hpp"
#include "options/report_options_array.hpp"
#include "server/help.hpp"
#include "server/instance_data.hpp"

namespace quillet {
namespace {

namespace id = dialog_ids;

constexpr int kDecimals = 1;
// Room for the ten digits of kStartTimeMax.
constexpr std::size_t kBoxLimit = 10;

// Text that yields no number counts as 0 and so ends at the lower limit: it gives 0.1, as "0.05"
// does, while "9000" gives 6000.
double MinutesOf(const std::string& text) {
  return LimitTo(ReadBoxNumber(text).value_or(0.0), kMinutesPerPageMin, kMinutesPerPageMax);
}

// Every negative number collapses to the one marker value, so "-5" shows as -1 after the box is
// left. Text that yields no number gives 0, which is an ordinary start time.
double StartOf(const std::string& text) {
  const double start = ReadBoxNumber(text).value_or(0.0);
  if (start < 0.0) return kStartTimeNone;
  return start > kStartTimeMax ? kStartTimeMax : start;
}

}  // namespace

CReportDialog::CReportDialog(hostapi::CCpClient* client, HWND owner)
    : COptionDialog(kTemplate, kHelpReportOptions, client, owner) {}

const DialogMessageMap* CReportDialog::GetMessageMap() const {
  static const DialogMessageMapEntry entries[] = {
      OnKillFocus(id::kMinutesPerPage, &CReportDialog::OnLeaveMinutes),
      OnKillFocus(id::kStartTime, &CReportDialog::OnLeaveStart),
      OnClicked(id::kLcChromatogram, &CReportDialog::ApplyEnableRule),
      OnClicked(id::kMsChromatogram, &CReportDialog::ApplyEnableRule),
      OnClicked(id::kSinglePage, &CReportDialog::ApplyEnableRule),
      OnClicked(id::kMultiplePages, &CReportDialog::ApplyEnableRule),
      OnClicked(id::kReportHelp, &CReportDialog::OnHelp),
  };
  static const DialogMessageMap map{CDialog::GetMessageMap(), entries, std::size(entries)};
  return &map;
}

void CReportDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  minutesBox_ = GetDlgItem(id::kMinutesPerPage);
  startBox_ = GetDlgItem(id::kStartTime);
}

BOOL CReportDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  if (minutesBox_ != nullptr) minutesBox_->SetLimit(kBoxLimit);
  if (startBox_ != nullptr) startBox_->SetLimit(kBoxLimit);

  const ReportOptions& report = InstanceOf(client())->reportOptions;
  CheckRadioButton(id::kPortrait, id::kLandscape, report.orientation == 1 ? id::kPortrait : id::kLandscape);
  CheckDlgButton(id::kResultsForEachPeak, report.resultsForEachPeak != 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(id::kTextReport, report.textReport != 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(id::kParameters, report.parameters != 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(id::kLcChromatogram, report.lcChromatogram != 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(id::kMsChromatogram, report.msChromatogram != 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckRadioButton(id::kSinglePage, id::kMultiplePages,
                   report.singlePage == 1 ? id::kSinglePage : id::kMultiplePages);
  SetDlgItemText(id::kMinutesPerPage, FormatDecimals(report.minutesPerPage, kDecimals).c_str());
  SetDlgItemText(id::kStartTime, FormatDecimals(report.startTime, kDecimals).c_str());
  ApplyEnableRule();
  Centre();
  return TRUE_;
}

void CReportDialog::ApplyEnableRule() {
  const bool chromatogram = Checked(id::kLcChromatogram) || Checked(id::kMsChromatogram);
  const bool pages = chromatogram && Checked(id::kMultiplePages);
  for (const int control :
       {id::kMinutesPerPage, id::kStartTime, id::kMinutesPerPageLabel, id::kStartTimeLabel, id::kStartTimeUnitLabel}) {
    Enable(control, pages);
  }
  for (const int control : {id::kSinglePage, id::kMultiplePages}) Enable(control, chromatogram);
}

void CReportDialog::OnLeaveMinutes() {
  if (minutesBox_ != nullptr) minutesBox_->SetText(FormatDecimals(MinutesOf(minutesBox_->text()), kDecimals));
}

void CReportDialog::OnLeaveStart() {
  if (startBox_ != nullptr) startBox_->SetText(FormatDecimals(StartOf(startBox_->text()), kDecimals));
}

void CReportDialog::OnOK() {
  // OK given with Enter leaves the focus in its box: normalise that box first.
  const int focus = window() != nullptr ? window()->focus() : -1;
  if (focus == id::kMinutesPerPage) OnLeaveMinutes();
  if (focus == id::kStartTime) OnLeaveStart();

  ReportOptions& report = InstanceOf(client())->reportOptions;
  auto checked = [&](int control) { return Checked(control) ? 1 : 0; };
  report.orientation = checked(id::kPortrait) != 0 ? 1 : 2;
  report.resultsForEachPeak = checked(id::kResultsForEachPeak);
  report.textReport = checked(id::kTextReport);
  report.parameters = checked(id::kParameters);
  report.lcChromatogram = checked(id::kLcChromatogram);
  report.msChromatogram = checked(id::kMsChromatogram);
  if (report.lcChromatogram != 0 || report.msChromatogram != 0) {
    report.singlePage = checked(id::kSinglePage);
    if (report.singlePage == 0) {
      report.minutesPerPage = MinutesOf(GetDlgItemText(id::kMinutesPerPage));
      const double start = ReadBoxNumber(GetDlgItemText(id::kStartTime)).value_or(0.0);
      report.startTime = start > kStartTimeMax ? kStartTimeMax : start;
    }
  }
  EndDialog(IDOK);
}

}  // namespace quillet

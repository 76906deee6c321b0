#include "options/run_options_dialog.hpp"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "hostapi/pellimar.hpp"
#include "options/run_options_limits.hpp"
#include "options/run_options_lookups.hpp"
#include "options/simple_number.hpp"
#include "resources/dialog_ids.hpp"
#include "server/help.hpp"
#include "server/instance_data.hpp"
#include "server/messages.hpp"

namespace quillet {
namespace {

using namespace dialog_ids;

// Decimals the RT-window box shows: 1 for percent, 2 for minutes.
int RtWindowDecimals(bool relative) { return relative ? 1 : 2; }

// Typed limits of the two number boxes.
constexpr std::size_t kNumberBoxLimit = 8;
// How much of the ion-abundance box OK reads.
constexpr int kIonAbundanceTextSize = 20;
// Loaded texts: message-box texts, the file dialog's title and filter.
constexpr int kTextSize = 256;

// The file dialog's filter list: its text, whose last character is the
// separator; each separator becomes a NUL, which gives the pairs and the
// second NUL that ends the list.
void LoadFileFilter(char (&filter)[kTextSize]) {
  std::memset(filter, 0, sizeof filter);
  GetStringEx(ModuleInstance(), filter, kTextSize, msg::kSvxFileFilter);
  const std::size_t length = strnlen(filter, kTextSize - 1);
  if (length == 0) return;
  const char separator = filter[length - 1];
  for (std::size_t i = 0; i < length; ++i)
    if (filter[i] == separator) filter[i] = '\0';
}

}  // namespace

CLCMSRunDlg::CLCMSRunDlg(hostapi::CCpClient* client, HWND owner)
    : COptionDialog(kTemplate, kHelpRunOptions, client, owner) {}

const DialogMessageMap* CLCMSRunDlg::GetMessageMap() const {
  static const DialogMessageMapEntry entries[] = {
      OnClicked(kUseLcAndMs, &CLCMSRunDlg::OnUseLcAndMs),
      OnClicked(kRelative, &CLCMSRunDlg::OnMode),
      OnClicked(kAbsolute, &CLCMSRunDlg::OnMode),
      OnKillFocus(kRtWindow, &CLCMSRunDlg::OnLeaveRtWindow),
      OnClicked(kFilteredRawData, &CLCMSRunDlg::OnFilteredRawData),
      OnClicked(kRunSorvex, &CLCMSRunDlg::OnRunSorvex),
      OnClicked(kBrowse, &CLCMSRunDlg::OnBrowse),
      OnClicked(kRunOptionsHelp, &CLCMSRunDlg::OnHelp),
  };
  static const DialogMessageMap map{CDialog::GetMessageMap(), entries, std::size(entries)};
  return &map;
}

void CLCMSRunDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, kRtWindow, m_rtWindow);
  DDV_MinMaxDouble(dx, m_rtWindow, 0.0, Checked(kAbsolute) ? kAbsoluteRtWindowMax : kRelativeRtWindowMax);
  DDX_Text(dx, kIonAbundance, m_ionAbundancePercent);
  DDV_MinMaxDouble(dx, m_ionAbundancePercent, 0.0, kIonAbundanceMax);
}

void CLCMSRunDlg::SetNumber(int id, double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*lf", decimals, value);
  SetDlgItemText(id, text);
}

CLCMSRunDlg::Offered CLCMSRunDlg::LookUpOffered() const {
  Offered offered;
  offered.deconvolution = IsDeconvolutionOffered(client());
  offered.sorvex = IsSorvexConfigured(client());
  return offered;
}

void CLCMSRunDlg::UpdateEnabling() {
  const bool peakMatching = Checked(kUseLcAndMs);
  for (int id : {kPeakMatchingGroup, kRtWindowLabel, kRtWindow, kAbsolute, kRelative, kAlignChromatograms})
    Enable(id, peakMatching);
  const bool filtered = Checked(kFilteredRawData);
  Enable(kRunDeconvolution, filtered && offered_.deconvolution);
  const bool sorvex = offered_.sorvex && filtered;
  Enable(kRunSorvex, sorvex);
  Enable(kBrowse, sorvex && Checked(kRunSorvex));
  Enable(kSorvexFile, sorvex && Checked(kRunSorvex));
}

// A choice the installation does not offer opens switched off; the Sorvex
// file box then opens empty.
void CLCMSRunDlg::LoadSorvexControls(const RunOptions& run) {
  CheckDlgButton(kFilteredRawData, run.filteredRawData);
  CheckDlgButton(kRunDeconvolution, offered_.deconvolution ? run.runDeconvolution : BST_UNCHECKED);
  if (!offered_.sorvex) {
    CheckDlgButton(kRunSorvex, BST_UNCHECKED);
    SetDlgItemText(kSorvexFile, "");
    return;
  }
  CheckDlgButton(kRunSorvex, run.runSorvex);
  SetDlgItemText(kSorvexFile, run.sorvexFile.c_str());
  GetDlgItem(kSorvexFile)->SetSelection(0, -1);
}

BOOL CLCMSRunDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const RunOptions& run = InstanceOf(client())->runOptions;
  GetDlgItem(kRtWindow)->SetLimit(kNumberBoxLimit);
  GetDlgItem(kIonAbundance)->SetLimit(kNumberBoxLimit);

  CheckDlgButton(kAverageAtHalfHeight, run.averageAtHalfHeight);
  CheckDlgButton(kPeakTop, run.averageAtHalfHeight == 0);
  CheckDlgButton(kTextReportToScreen, run.textReportToScreen);
  CheckDlgButton(kUseLcAndMs, run.useLcAndMs);
  CheckDlgButton(kRelative, run.rtWindowRelative);
  CheckDlgButton(kAbsolute, run.rtWindowRelative == 0);
  CheckDlgButton(kAlignChromatograms, run.alignChromatograms);
  CheckDlgButton(kSmoothMsChromatogram, run.smoothMsChromatogram);

  SetNumber(kIonAbundance, run.ionAbundancePercent, 1);
  SetNumber(kRtWindow, run.rtWindow, RtWindowDecimals(run.rtWindowRelative != 0));

  offered_ = LookUpOffered();
  LoadSorvexControls(run);
  UpdateEnabling();
  Centre();
  return TRUE_;
}

void CLCMSRunDlg::OnUseLcAndMs() { UpdateEnabling(); }

void CLCMSRunDlg::OnMode() {
  // Also a click on the radio already selected starts the window afresh.
  if (Checked(kRelative))
    SetNumber(kRtWindow, 1.0, RtWindowDecimals(true));
  else
    SetNumber(kRtWindow, 0.1, RtWindowDecimals(false));
}

void CLCMSRunDlg::OnLeaveRtWindow() {
  const bool relative = Checked(kRelative);
  const double window = LimitRtWindow(ParseSimpleNumber(GetDlgItemText(kRtWindow)), relative ? 1 : 0);
  SetNumber(kRtWindow, window, RtWindowDecimals(relative));
}

void CLCMSRunDlg::OnFilteredRawData() {
  // The installation is asked again at every click: the INI files may have
  // changed while the dialog is open. Only enabling changes, never a state.
  offered_ = LookUpOffered();
  UpdateEnabling();
}

void CLCMSRunDlg::OnRunSorvex() { UpdateEnabling(); }

void CLCMSRunDlg::OnBrowse() {
  // The host's function keys stay blocked while the file dialog is open.
  CMyFunctionKeyInhibitor inhibitor(_iscfr());
  char kept[kPathBufferSize];
  GetDlgItemText(kSorvexFile, kept, static_cast<int>(kPathBufferSize));

  char title[kTextSize];
  GetStringEx(ModuleInstance(), title, kTextSize, msg::kSelectSvxFile);
  char filter[kTextSize];
  LoadFileFilter(filter);
  char folder[kPathBufferSize];
  GetSorvexFolder(client(), folder);

  char file[kPathBufferSize] = {};
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = GetSafeHwnd();
  ofn.lpstrFilter = filter;
  ofn.lpstrFile = file;
  ofn.nMaxFile = kPathBufferSize - 1;
  ofn.lpstrInitialDir = folder;
  ofn.lpstrTitle = title;
  ofn.lpstrDefExt = "svx";
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
  void* hook = reinterpret_cast<void*>(ofn.lpfnHook);
  GetKorvaneSelectFileBits(&ofn.Flags, &hook);
  ofn.lpfnHook = reinterpret_cast<LPOFNHOOKPROC>(hook);

  if (GetOpenFileNameA(&ofn) != 0) {
    SetDlgItemText(kSorvexFile, file);
    GetDlgItem(kSorvexFile)->SetSelection(0, -1);
  } else if (std::strchr(kept, '?') != nullptr) {
    SetDlgItemText(kSorvexFile, "");
  } else {
    SetDlgItemText(kSorvexFile, kept);
    GetDlgItem(kSorvexFile)->SetSelection(0, -1);
  }
}

void CLCMSRunDlg::ShowSorvexError(UINT message) {
  char text[kTextSize];
  char caption[kTextSize];
  GetStringEx(ModuleInstance(), text, kTextSize, message);
  GetStringEx(ModuleInstance(), caption, kTextSize, msg::kSorvexFileErrorCaption);
  MessageBox(text, caption, MB_OK);
  if (window() != nullptr) window()->SetFocus(kSorvexFile);
}

RunOptions CLCMSRunDlg::FromControls(const RunOptions& run, const char* sorvexFile) const {
  RunOptions updated = run;
  updated.filteredRawData = Checked(kFilteredRawData) ? 1 : 0;
  updated.runSorvex = Checked(kRunSorvex) ? 1 : 0;
  updated.sorvexFile = sorvexFile;

  char ionText[kIonAbundanceTextSize];
  GetDlgItemText(kIonAbundance, ionText, kIonAbundanceTextSize);
  updated.ionAbundancePercent = LimitIonAbundance(ParseSimpleNumber(ionText));

  updated.useLcAndMs = Checked(kUseLcAndMs) ? 1 : 0;
  updated.rtWindowRelative = Checked(kRelative) ? 1 : 0;
  if (updated.useLcAndMs == 1) {
    updated.rtWindow = LimitRtWindow(ParseSimpleNumber(GetDlgItemText(kRtWindow)), updated.rtWindowRelative);
  }

  updated.averageAtHalfHeight = Checked(kAverageAtHalfHeight) ? 1 : 0;
  updated.runDeconvolution = Checked(kRunDeconvolution) ? 1 : 0;
  updated.textReportToScreen = Checked(kTextReportToScreen) ? 1 : 0;
  updated.alignChromatograms = Checked(kAlignChromatograms) ? 1 : 0;
  updated.smoothMsChromatogram = Checked(kSmoothMsChromatogram) ? 1 : 0;
  return updated;
}

void CLCMSRunDlg::OnOK() {
  const bool filtered = Checked(kFilteredRawData);
  const bool runSorvex = Checked(kRunSorvex);
  char sorvexFile[kPathBufferSize];
  GetDlgItemText(kSorvexFile, sorvexFile, static_cast<int>(kPathBufferSize));
  if (filtered && runSorvex) {
    if (sorvexFile[0] == '\0') {
      ShowSorvexError(msg::kMustSpecifySorvexFile);
      return;
    }
    if (IsFile(sorvexFile) == 0) {
      ShowSorvexError(msg::kSorvexFileMissing);
      return;
    }
  }

  // The record is stored whole before the framework's check below, so the
  // values of an OK that the check refuses stay even when the user then
  // cancels; memory running out while the new record is made leaves it as
  // it was.
  RunOptions& run = InstanceOf(client())->runOptions;
  run = FromControls(run, sorvexFile);

  CDialog::OnOK();
}

}  // namespace quillet

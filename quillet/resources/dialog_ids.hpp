#pragma once
// Numbers of the dialog templates and of their controls, shared by the
// templates and the dialog classes.
#include "hostapi/win_types.hpp"

namespace quillet::dialog_ids {

inline constexpr UINT kRunOptionsTemplate = 104;

// Run options (template 104).
inline constexpr int kSmoothMsChromatogram = 400;
inline constexpr int kUseLcAndMs = 410;
inline constexpr int kPeakMatchingGroup = 420;
inline constexpr int kRtWindowLabel = 430;
inline constexpr int kRtWindow = 440;
inline constexpr int kRelative = 450;
inline constexpr int kAbsolute = 460;
inline constexpr int kAlignChromatograms = 470;
inline constexpr int kTextReportToScreen = 480;
inline constexpr int kAverageAtHalfHeight = 490;
inline constexpr int kPeakTop = 500;
inline constexpr int kIonAbundance = 510;
inline constexpr int kFilteredRawData = 515;
inline constexpr int kRunDeconvolution = 520;
inline constexpr int kRunSorvex = 530;
inline constexpr int kSorvexFile = 540;
inline constexpr int kBrowse = 550;
inline constexpr int kRunOptionsHelp = 560;

}  // namespace quillet::dialog_ids

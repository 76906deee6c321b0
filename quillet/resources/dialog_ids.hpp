#pragma once
// Numbers of the dialog templates and of their controls, shared by the
// templates (resources/) and the dialog classes (options/). They are fixed:
// the translated resource sets use the same numbers.
#include <array>

#include "hostapi/win_types.hpp"

namespace quillet::dialog_ids {

// ---- Peak alignment (template 101) ----
inline constexpr UINT kPeakAlignmentTemplate = 101;
inline constexpr int kAlignMsPeak = 600;
inline constexpr int kAlignLcPeak = 610;
inline constexpr int kAlignRtWindow = 620;
inline constexpr int kStretchMsPeak = 630;
inline constexpr int kStretchLcPeak = 640;
inline constexpr int kStretchRtWindow = 650;
inline constexpr int kPeakAlignmentHelp = 660;
// The six value boxes in the order of the record's fields.
inline constexpr std::array<int, 6> kPeakAlignmentBoxes = {kAlignMsPeak,   kAlignLcPeak,   kAlignRtWindow,
                                                           kStretchMsPeak, kStretchLcPeak, kStretchRtWindow};

// ---- Print options (template 102) ----
inline constexpr UINT kReportTemplate = 102;
inline constexpr int kResultsForEachPeak = 700;
inline constexpr int kLcChromatogram = 710;
inline constexpr int kMsChromatogram = 720;
inline constexpr int kTextReport = 730;
inline constexpr int kParameters = 740;
inline constexpr int kPortrait = 750;
inline constexpr int kLandscape = 760;
inline constexpr int kChromatogramOutputGroup = 770;
inline constexpr int kSinglePage = 780;
inline constexpr int kMultiplePages = 790;
inline constexpr int kMinutesPerPage = 800;
inline constexpr int kMinutesPerPageLabel = 810;
inline constexpr int kStartTimeLabel = 820;
inline constexpr int kStartTime = 830;
inline constexpr int kStartTimeUnitLabel = 840;
inline constexpr int kReportHelp = 850;

// ---- Run options (template 104) ----
inline constexpr UINT kRunOptionsTemplate = 104;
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

/*
 * Converts the report options record to and from a flat array of doubles. ReportArrayValues and
 * ApplyReportArray each spell out the element order themselves, so a change to one list must be
 * made in the other or values read out and set again would land in different fields.
 */
#include "options/report_options_array.hpp"

#include <cmath>

namespace quillet {
namespace {

double AsNumber(std::int32_t flag) { return flag != 0 ? 1.0 : 0.0; }
// NaN compares unequal to 0 and therefore gives 1.
std::int32_t AsFlag(double value) { return value != 0.0 ? 1 : 0; }

}  // namespace

std::array<double, kReportArrayElements> ReportArrayValues(const ReportOptions& report) {
  return {AsNumber(report.resultsForEachPeak), AsNumber(report.lcChromatogram), AsNumber(report.msChromatogram),
          AsNumber(report.textReport),         AsNumber(report.parameters),     AsNumber(report.singlePage),
          report.minutesPerPage,               report.startTime};
}

std::uint32_t ApplyReportArray(const hostapi::ArrayObject& array, ReportOptions& report) {
  // Checked before the cast, since the elements may be read as doubles only for this kind.
  if (array.elementKind != hostapi::kArrayElementDouble) return 0;
  const auto* element = static_cast<const double*>(array.elements);
  // Element `n` (from 1), when the array holds it.
  auto holds = [&](std::uint32_t n) { return n <= array.count; };

  std::int32_t ReportOptions::*const flags[] = {&ReportOptions::resultsForEachPeak, &ReportOptions::lcChromatogram,
                                                &ReportOptions::msChromatogram,     &ReportOptions::textReport,
                                                &ReportOptions::parameters,         &ReportOptions::singlePage};
  std::uint32_t n = 1;
  for (std::int32_t ReportOptions::*const flag : flags) {
    // With a count of 3, the first three flags are stored and 4 is returned.
    if (!holds(n)) return n;
    report.*flag = AsFlag(element[n - 1]);
    ++n;
  }
  if (report.singlePage != 0) return 0;

  if (!holds(7)) return 7;
  // NaN fails both comparisons, so it leaves the field unchanged just as 0.1, 6000 and values
  // beyond them do.
  if (const double minutes = element[6]; minutes > kMinutesPerPageMin && minutes < kMinutesPerPageMax)
    report.minutesPerPage = minutes;

  if (!holds(8)) return 8;
  const double start = element[7];
  if (start < 0.0) {
    report.startTime = kStartTimeNone;
  } else if (start > kStartTimeMax) {
    report.startTime = kStartTimeMax;
  } else if (!std::isnan(start)) {
    report.startTime = start;
  }
  return 0;
}

}  // namespace quillet

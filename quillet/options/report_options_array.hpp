#pragma once
// The report options array: eight numbers in the order of the Print Options
// dialog's controls (not of the record) — results for each peak, LC
// chromatogram, MS chromatogram, text report, parameters, single page,
// minutes per page, start time.
#include <array>
#include <cstdint>

#include "hostapi/objects.hpp"
#include "options/report_options.hpp"

namespace quillet {

inline constexpr std::size_t kReportArrayElements = 8;

inline constexpr double kMinutesPerPageMin = 0.1;
inline constexpr double kMinutesPerPageMax = 6000.0;
inline constexpr double kStartTimeMax = 9999999999.0;
// What every negative start time is stored as.
inline constexpr double kStartTimeNone = -1.0;

// The record as the array gives it out, flags as 1 or 0.
std::array<double, kReportArrayElements> ReportArrayValues(const ReportOptions& report);

// Applies `array` to `report` element by element: flags 1 when not 0;
// with element 6 (single page) set, elements 7 and 8 are not read; element 7
// only when strictly between 0.1 and 6000; element 8 with negatives as -1 and
// at most 9999999999 (NaN leaves the field). An array of another element
// kind is ignored whole. Gives 0, or the number (from 1) of the first
// element to be read that the array does not hold; the elements before it
// stay applied.
std::uint32_t ApplyReportArray(const hostapi::ArrayObject& array, ReportOptions& report);

}  // namespace quillet

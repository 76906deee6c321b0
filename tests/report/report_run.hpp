#pragma once
// The shipped report macro run by quillet-host as a user runs it, and its
// PDF read back page by page.
//
// The run it reports on is the processed run the report macro expects: the
// LC chromatogram in `lc`, the MS chromatogram in `tic` with a result at
// each of its peaks, and the run's file in `runfile$`. Two processings
// make it:
//
// - the shipped one, PROCESSRUN, on the example's protein run
//   (examples/data/protein-mix.mzML, 9 minutes), as the processing example
//   sets its options (ProteinReport); what it found is in the results file
//   it writes beside the report;
// - a stand-in, so that what the results hold is known here: a 10-minute
//   run (its traces from 0.25 to 10 min, as tables), the UV peaks 0.07 min
//   before the MS peaks and one void UV peak the MS does not see, and each
//   result's masses and ions below; the spectra are the MS1 scans of the
//   example's first run (examples/data/lcms-run.mzML). It leaves the record
//   PROCESSRUN leaves of what each result came from (kRecordedSpectrum and
//   kRecordedBackground), or, to show how a report of results PROCESSRUN
//   did not make reads, none.
#include <filesystem>
#include <string>
#include <vector>

#include "results_file_rows.hpp"

namespace report_test {

// The MS peaks' times (minutes), one result at each, in time order.
inline constexpr double kMsPeaks[] = {1.85, 3.10, 3.28, 5.25, 6.40, 6.59, 8.90};
inline constexpr int kResults = 7;
// Their heights; each UV peak is 10000 times lower. A result's abundance is
// half its peak's area (AbundanceOf).
inline constexpr double kMsHeights[] = {400000, 600000, 360000, 800000, 300000, 220000, 250000};
// The UV peaks: each MS peak's 0.07 min earlier, and a void peak first.
inline constexpr double kUvDelay = 0.07;
inline constexpr double kVoidPeak = 0.60;
inline constexpr double kRunStart = 0.25, kRunEnd = 10.0;
// The stand-in's record: result j matched to LC peak j + 1, its spectrum
// the mean of the MS1 spectra from these minutes about its time, less the
// background from these minutes about it.
inline constexpr double kRecordedSpectrum[] = {-0.05, 0.05};
inline constexpr double kRecordedBackground[] = {-0.35, -0.2};

// What the stand-in adds to result j (from 1): two masses, the larger with
// charges 4 + j to 10 + j, and two ions.
double LargerMass(int j);   // 10000 j + 0.3
double SmallerMass(int j);  // 500 j + 0.5, charge 1
double LargerIon(int j);    // 400 + j + 0.1234
double SmallerIon(int j);   // 300 + j + 0.5678
// The area of a peak of the tables of this height (a Gaussian of 3 s), and
// the abundance of result j.
double Area(double height);
double AbundanceOf(int j);
// The label Quillet draws over result j: its most abundant mass, "10001.3 M*".
std::string Label(int j);

struct Report {
  int orientation = 2;                           // LCMSSetRptOptions' first position
  std::string parts = "1, 1, 1, 1, 1, 0, 2, 0";  // the report options array
  std::string language;                          // "zh-CN" for --lang zh-CN
  // LCMSSetRunOptions' and LCMSSetPkAlign's arguments (their dialogs not shown).
  std::string runOptions = "1, 5, 1, 0, 1, 0, 1, 20, 0";
  std::string peakAlignment = "0, 0, 0.2, -1, -1, 0.2, 0";
  bool runFileKnown = true;  // the stand-in leaves runfile$
  // The stand-in leaves PROCESSRUN's record of its results (resultRt, ...;
  // report_run.cpp's stand-in says what it holds).
  bool recorded = true;
  std::string afterProcessing;  // macro lines between the processing and PRINTREPORT
  bool protein = false;         // PROCESSRUN on the protein run, not the stand-in
};

// The protein run processed as the processing example does it, and
// reported with all five parts, landscape, 2 minutes a page from 0.
Report ProteinReport();
// The protein run's end, its last scan (minutes).
inline constexpr double kProteinRunEnd = 9.0;

struct Printed {
  int exit = -1;
  std::string out;  // what the run printed (the example's run only)
  std::string err;
  std::filesystem::path folder;
  std::filesystem::path pdf;
  std::vector<std::string> pages;  // each page's text, in order, its words one space apart
  std::vector<std::string> sizes;  // each page's size, as pdfinfo gives it: "842 x 595 pts (A4)"
};

// Writes the run into a fresh folder named after the running test, then
// runs the processing and PRINTREPORT("run") there with `report`, and
// reads back run-report.pdf.
Printed PrintReport(const Report& report);

// examples/protein-report.mac run in a fresh folder as scripts/run-example
// runs it, and protein-mix-report.pdf read back.
Printed PrintExample();

// The rows of the results file PROCESSRUN wrote (run-results.ini unless
// named), as quillet-host's own reader reads them: a row per result (with
// an MS time) and per LC peak no result matched, in time order.
std::vector<quillet_host::ResultsRow> ProcessedRows(const Printed& printed,
                                                    const std::string& results = "run-results.ini");

// The pages (from 0) whose text holds `part`.
std::vector<int> PagesWith(const Printed& printed, const std::string& part);
// The lines of page `page` (from 0) as they stand on it, a table's row one
// line.
std::vector<std::string> LaidOutLines(const Printed& printed, int page);

}  // namespace report_test

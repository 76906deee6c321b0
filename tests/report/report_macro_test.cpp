// The shipped report macro, PRINTREPORT, on the stand-in's run, whose
// results are known: the pages each option prints and their text, to the
// values in the tables and the words of the parameters; the start time and
// the minutes per page; how the results are matched to the LC peaks; what
// has nothing to print.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "pdf_pages.hpp"
#include "report_checks.hpp"
#include "report_run.hpp"

namespace report_test {
namespace {

// All five parts, landscape, 2 minutes a page from 0 over the 10-minute
// run: the first page, five pages of each chromatogram, the text report,
// and two pages per result (its spectrum fills a landscape page; its
// masses and ions follow); every page landscape.
TEST_F(PrintReportTest, AllPartsInLandscapeTwoMinutesAPageFromZero) {
  const Printed printed = Print(Report{});
  ASSERT_EQ(printed.pages.size(), 1u + 5 + 5 + 1 + 2 * kResults);
  for (const std::string& size : printed.sizes) EXPECT_EQ(size, "842 x 595 pts (A4)");
  EXPECT_EQ(printed.sizes.size(), printed.pages.size());

  EXPECT_NE(printed.pages[0].find("LC/MS report"), std::string::npos);
  EXPECT_NE(printed.pages[0].find("Parameters"), std::string::npos);
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE("chromatogram page " + std::to_string(k));
    const double t0 = 2.0 * (k - 1);
    EXPECT_EQ(PagesWith(printed, PageHeading("LC chromatogram", t0, t0 + 2, k, 5)), std::vector<int>{k});
    EXPECT_EQ(PagesWith(printed, PageHeading("MS chromatogram", t0, t0 + 2, k, 5)), std::vector<int>{5 + k});
    // The LC chromatogram has peaks and no results; the MS chromatogram's
    // results are labelled on the page that holds their time.
    EXPECT_EQ(printed.pages[k].find(" M*"), std::string::npos);
  }
  for (int j = 1; j <= kResults; ++j) {
    const int page = 6 + static_cast<int>(kMsPeaks[j - 1] / 2);
    EXPECT_EQ(PagesWith(printed, Label(j)), std::vector<int>{page}) << Label(j);
  }
  EXPECT_EQ(PagesWith(printed, "Text report"), std::vector<int>{11});
  for (int n = 1; n <= kResults; ++n) {
    SCOPED_TRACE("result " + std::to_string(n));
    const int page = 12 + 2 * (n - 1);
    EXPECT_EQ(PagesWith(printed, "Peak " + std::to_string(n) + " of 7: " + Fixed(kMsPeaks[n - 1], 2) + " min"),
              std::vector<int>{page});
    EXPECT_EQ(PagesWith(printed, "Masses of peak " + std::to_string(n) + " ("), std::vector<int>{page + 1});
  }
  for (std::size_t i = 0; i < printed.pages.size(); ++i) {
    const std::string footer = "page " + std::to_string(i + 1) + " of " + std::to_string(printed.pages.size());
    EXPECT_NE(printed.pages[i].find(footer), std::string::npos) << footer;
    // Every page's header names the run.
    EXPECT_NE(printed.pages[i].find("stand-in run"), std::string::npos) << "page " << i + 1;
  }
}

// Multiple pages: one page per minutesPerPage from the start time until
// the run (0.25 to 10 min) ends, the last one as soon as any of the run is
// left; a start of -1 (any negative start is kept as -1) is the run's
// start.
TEST_F(PrintReportTest, PagesRunFromTheStartTimeToTheRunsEnd) {
  struct Case {
    const char* minutesAndStart;
    std::vector<double> pageStarts;
    double minutesPerPage;
  };
  for (const Case& c : {Case{"2, 3", {3, 5, 7, 9}, 2}, Case{"2.5, -1", {0.25, 2.75, 5.25, 7.75}, 2.5},
                        Case{"2.5, -5", {0.25, 2.75, 5.25, 7.75}, 2.5}, Case{"30, 0", {0}, 30},
                        Case{"0.5, 9.5", {9.5}, 0.5}, Case{"4, 1.99", {1.99, 5.99, 9.99}, 4}}) {
    SCOPED_TRACE(c.minutesAndStart);
    Report report;
    report.parts = std::string("0, 0, 1, 0, 0, 0, ") + c.minutesAndStart;
    const Printed printed = Print(report);
    const int n = static_cast<int>(c.pageStarts.size());
    ASSERT_EQ(printed.pages.size(), 1u + n);
    for (int k = 1; k <= n; ++k) {
      const double t0 = c.pageStarts[k - 1];
      EXPECT_EQ(PagesWith(printed, PageHeading("MS chromatogram", t0, t0 + c.minutesPerPage, k, n)),
                std::vector<int>{k});
    }
  }
}

// A start at or after the run's end prints no chromatogram, and says so.
TEST_F(PrintReportTest, AStartAfterTheRunPrintsNoChromatogram) {
  const Printed printed = Print(2, "0, 1, 0, 0, 0, 0, 2, 10");
  ASSERT_EQ(printed.pages.size(), 2u);
  EXPECT_NE(printed.pages[1].find("LC chromatogram: the start time 10.00 min lies at or after the run's end "
                                  "(10.00 min); nothing to print."),
            std::string::npos)
      << printed.pages[1];
}

// The text report: a row per result (its time, abundance, its MS peak's
// area, the LC peak it matches), its masses with their charges and its
// ions; then the LC peak no result matches.
TEST_F(PrintReportTest, TextReportTabulatesTheResults) {
  const Printed printed = Print(1, "0, 0, 0, 1, 0, 0, 2, 0");
  ASSERT_EQ(printed.pages.size(), 2u);
  const std::string& page = printed.pages[1];
  EXPECT_TRUE(HasRow(printed, 1, {"Peak", "RT", "(min)", "Abundance", "MS", "area", "LC", "(min)", "LC", "area"}));
  for (int j = 1; j <= kResults; ++j) {
    SCOPED_TRACE("result " + std::to_string(j));
    const double t = kMsPeaks[j - 1];
    EXPECT_TRUE(HasRow(printed, 1,
                       {std::to_string(j), Fixed(t, 3), Fixed(AbundanceOf(j), 0), Fixed(Area(kMsHeights[j - 1]), 0),
                        Fixed(t - kUvDelay, 3), Fixed(Area(kMsHeights[j - 1] / 10000), 1)}));
    EXPECT_NE(page.find("Masses: " + Fixed(LargerMass(j), 2) + " Da (charges " + std::to_string(4 + j) + " to " +
                        std::to_string(10 + j) + "), " + Fixed(SmallerMass(j), 2) + " Da (charge 1)"),
              std::string::npos);
    EXPECT_NE(page.find("Ions (m/z): " + Fixed(LargerIon(j), 2) + ", " + Fixed(SmallerIon(j), 2)), std::string::npos);
  }
  EXPECT_NE(page.find("LC peaks that no result matches"), std::string::npos);
  EXPECT_TRUE(HasRow(printed, 1, {"1", Fixed(kVoidPeak, 3), Fixed(Area(20), 1)}));
}

// The LC peak a result matches is the one the processing recorded, whatever
// the options now say: a window of 0.02 min, unaligned, would match none of
// the UV peaks 0.07 min early, and a result recorded unmatched is printed
// unmatched, its LC peak listed among those no result matches. Results
// without the record have LC peaks that are not known, and say so.
TEST_F(PrintReportTest, TheMatchedLcPeakIsTheOneTheProcessingRecorded) {
  struct Case {
    const char* runOptions;
    const char* afterProcessing;
    bool recorded;
    int unmatched;  // the result recorded without an LC peak, 0 for none
  };
  for (const Case& c : {Case{"1, 0.02, 0, 0, 1, 0, 1, 20, 0", "", true, 0},
                        Case{"1, 5, 1, 1, 1, 0, 1, 20, 0", "resultLcPeak[3] = 0", true, 3},
                        Case{"1, 5, 1, 1, 1, 0, 1, 20, 0", "", false, 0}}) {
    SCOPED_TRACE(std::string(c.runOptions) + " / " + c.afterProcessing);
    Report report;
    report.orientation = 1;
    report.parts = "0, 0, 0, 1, 0, 0, 2, 0";
    report.runOptions = c.runOptions;
    report.afterProcessing = c.afterProcessing;
    report.recorded = c.recorded;
    const Printed printed = Print(report);
    ASSERT_EQ(printed.pages.size(), 2u);
    for (int j = 1; j <= kResults; ++j) {
      const double t = kMsPeaks[j - 1];
      std::vector<std::string> row = {std::to_string(j), Fixed(t, 3), Fixed(AbundanceOf(j), 0),
                                      Fixed(Area(kMsHeights[j - 1]), 0)};
      if (!c.recorded) {
        row.insert(row.end(), {"?", "?"});
      } else if (j == c.unmatched) {
        row.insert(row.end(), {"-", "-"});
      } else {
        row.push_back(Fixed(t - kUvDelay, 3));
      }
      EXPECT_TRUE(HasRow(printed, 1, row)) << "result " << j;
    }
    // The void peak is matched to no result; the unmatched result's UV peak
    // is listed beside it; without the record neither is known.
    EXPECT_EQ(HasRow(printed, 1, {"1", Fixed(kVoidPeak, 3), Fixed(Area(20), 1)}), c.recorded);
    if (c.unmatched > 0) {
      EXPECT_TRUE(HasRow(printed, 1, {std::to_string(c.unmatched + 1), Fixed(kMsPeaks[c.unmatched - 1] - kUvDelay, 3)}));
    }
    EXPECT_EQ(printed.pages[0].find("PROCESSRUN left no record of these results (resultRt): the LC peaks they match "
                                    "are not known (?), and each result's spectrum is the MS1 scan nearest its time.") !=
                  std::string::npos,
              !c.recorded)
        << printed.pages[0];
  }
}

// A section per result: its time and abundance, the LC peak it matches,
// the spectrum its ions and masses came from as the record says it was
// read (or, without the record, the MS1 scan nearest its time), its masses
// with their charge ranges and its ions.
TEST_F(PrintReportTest, ResultsForEachPeakGiveASectionPerResult) {
  for (const bool recorded : {true, false}) {
    SCOPED_TRACE(recorded ? "recorded" : "not recorded");
    Report report;
    report.orientation = 1;
    report.parts = "1, 0, 0, 0, 0, 0, 2, 0";
    report.recorded = recorded;
    const Printed printed = Print(report);
    ASSERT_EQ(printed.pages.size(), 1u + kResults);
    for (int n = 1; n <= kResults; ++n) {
      SCOPED_TRACE("result " + std::to_string(n));
      const std::string& page = printed.pages[n];
      const double t = kMsPeaks[n - 1];
      const std::string heading = "Peak " + std::to_string(n) + " of 7: " + Fixed(t, 2) + " min; abundance " +
                                  Fixed(AbundanceOf(n), 0) + "; ";
      if (recorded) {
        EXPECT_NE(page.find(heading + "LC peak " + std::to_string(n + 1) + " at " + Fixed(t - kUvDelay, 2) +
                            " min, area " + Fixed(Area(kMsHeights[n - 1] / 10000), 1) +
                            " The spectrum: the mean of the MS1 spectra from " + Fixed(t + kRecordedSpectrum[0], 3) +
                            " to " + Fixed(t + kRecordedSpectrum[1], 3) + " min, less the background from " +
                            Fixed(t + kRecordedBackground[0], 3) + " to " + Fixed(t + kRecordedBackground[1], 3) +
                            " min"),
                  std::string::npos)
            << page;
      } else {
        EXPECT_NE(page.find(heading + "the LC peak is not known: PROCESSRUN left no record of this result The "
                                      "spectrum: the MS1 scan nearest " +
                            Fixed(t, 2) + " min"),
                  std::string::npos)
            << page;
      }
      // The spectrum's plot: the run's description is its title, m/z its axis.
      EXPECT_NE(page.find("QC-07 ESI+ scan"), std::string::npos);
      EXPECT_NE(page.find("m/z"), std::string::npos);
      EXPECT_TRUE(HasRow(printed, n, {Fixed(LargerMass(n), 2), std::to_string(4 + n) + "-" + std::to_string(10 + n),
                                      std::to_string(5000 * n)}));
      EXPECT_TRUE(HasRow(printed, n, {Fixed(SmallerMass(n), 2), "1", std::to_string(100 * n)}));
      EXPECT_TRUE(HasRow(printed, n, {Fixed(LargerIon(n), 4), std::to_string(7000 * n), Fixed(SmallerIon(n), 4),
                                      std::to_string(3000 * n)}));
    }
  }
}

// Without the run's file the results have no spectra, and say why; a
// result whose time lies outside the run's spectra says what LOADMS said.
TEST_F(PrintReportTest, AResultWithoutASpectrumSaysWhy) {
  Report report;
  report.orientation = 1;
  report.parts = "1, 0, 0, 0, 0, 0, 2, 0";
  report.runFileKnown = false;
  Printed printed = Print(report);
  ASSERT_EQ(printed.pages.size(), 1u + kResults);
  for (int n = 1; n <= kResults; ++n) {
    EXPECT_NE(printed.pages[n].find("No spectrum: the run's file is not known (runfile$)"), std::string::npos);
    EXPECT_EQ(printed.pages[n].find("QC-07 ESI+ scan"), std::string::npos);
  }

  report.runFileKnown = true;
  report.afterProcessing = "ADDRETRESULT tic, 30, 1000";
  printed = Print(report);
  ASSERT_EQ(printed.pages.size(), 2u + kResults);
  EXPECT_NE(printed.pages.back().find("Peak 8 of 8: 30.00 min"), std::string::npos);
  // A result the record does not hold: its LC peak is not known, and its
  // spectrum would be the MS1 scan nearest its time.
  EXPECT_NE(printed.pages.back().find("the LC peak is not known: PROCESSRUN left no record of this result No "
                                      "spectrum: LOADMS: run.mzML: rt 30 min lies outside the run"),
            std::string::npos)
      << printed.pages.back();
  // A recorded spectrum that cannot be read says what LOADMS said.
  report.afterProcessing = "resultFrom[2] = 20\nresultTo[2] = 21";
  printed = Print(report);
  ASSERT_EQ(printed.pages.size(), 1u + kResults);
  EXPECT_NE(printed.pages[2].find("No spectrum: LOADMS: run.mzML: no MS1 spectrum lies from 20 to 21 min"),
            std::string::npos)
      << printed.pages[2];
}

// The parameters, each named in words with its value.
TEST_F(PrintReportTest, ParametersAreNamedInWords) {
  struct Case {
    const char* runOptions;
    const char* peakAlignment;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"1, 5, 1, 0, 1, 0, 1, 20, 0, 0, 0, \"\", 1",
       "0, 0, 0.2, -1, -1, 0.2, 0",
       {"Use LC and MS chromatograms (peak matching): yes",
        "RT window for peak matching: 5 % of the retention time (relative)", "Align chromatograms: no",
        "Run deconvolution: yes", "Send the text report to the screen: no",
        "Spectrum: the average over the peak at half height", "Reportable ion abundance: 20 % of the base peak",
        "Smooth the MS chromatogram: no", "Run Sorvex: no", "Use filtered raw data: yes",
        "Alignment: MS peak 0.00 min, LC peak 0.00 min, RT window 0.20 min",
        "Stretch: not set (RT window 0.20 min)",
        "LC chromatogram: its peaks came from a peak table, integrated elsewhere",
        "MS chromatogram: its peaks came from a peak table, integrated elsewhere",
        "Report options: landscape pages; the chromatograms over multiple pages of 2.00 min each, from 0.00 min"}},
      {"0, 0.5, 0, 1, 0, 1, 0, 35, 0, 1, 0, \"\", 0",
       "1.85, 1.78, 0.2, 8.90, 8.83, 0.3, 0",
       {"Use LC and MS chromatograms (peak matching): no", "RT window for peak matching: 0.5 min (absolute)",
        "Align chromatograms: yes", "Run deconvolution: no", "Send the text report to the screen: yes",
        "Spectrum: the peak top", "Reportable ion abundance: 35 % of the base peak",
        "Smooth the MS chromatogram: yes", "Use filtered raw data: no",
        "Alignment: MS peak 1.85 min, LC peak 1.78 min, RT window 0.20 min",
        "Stretch: MS peak 8.90 min, LC peak 8.83 min, RT window 0.30 min"}},
      {"1, 0.5, 0, 1, 1, 0, 1, 20, 0",
       "1.85, 1.78, 0.2, 8.90, 8.83, 0.2, 0",
       {"Align chromatograms: yes", "In force: the MS times moved by -0.070 min and stretched by 1.0000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.runOptions) + " / " + c.peakAlignment);
    Report report;
    report.parts = "0, 0, 0, 0, 1, 0, 2, 0";
    report.runOptions = c.runOptions;
    report.peakAlignment = c.peakAlignment;
    const Printed printed = Print(report);
    ASSERT_EQ(printed.pages.size(), 1u);
    for (const std::string& line : c.lines) EXPECT_NE(printed.pages[0].find(line), std::string::npos) << line;
    // The alignment in force is told only when the chromatograms are
    // aligned, which takes both LC and MS.
    EXPECT_EQ(printed.pages[0].find("In force") != std::string::npos, c.lines.back().rfind("In force", 0) == 0);
  }
}

// A chromatogram the host integrated is named with the parameters it was
// integrated with; single page is said too.
TEST_F(PrintReportTest, IntegrationParametersAreThoseOfEachChromatogram) {
  struct Case {
    const char* setIntegration;
    const char* words;
  };
  for (const Case& c : {Case{"5, 9, 2", "LC chromatogram: S/N threshold 5, smoothing width 9 points, minimum peak "
                                        "width 2 s"},
                        Case{"3, 3, 0", "LC chromatogram: S/N threshold 3, no smoothing, minimum peak width 0 s"}}) {
    SCOPED_TRACE(c.setIntegration);
    Report report;
    report.orientation = 1;
    report.parts = "0, 0, 0, 0, 1, 1, 2, 0";
    report.afterProcessing = std::string("SETINTEGRATION ") + c.setIntegration + "\nLOADCGRAM lc, \"run.mzML\", \"BPC\"";
    const Printed printed = Print(report);
    ASSERT_EQ(printed.pages.size(), 1u);
    EXPECT_NE(printed.pages[0].find(c.words), std::string::npos) << printed.pages[0];
    EXPECT_NE(printed.pages[0].find("MS chromatogram: its peaks came from a peak table"), std::string::npos);
    EXPECT_NE(printed.pages[0].find("Report options: portrait pages; each chromatogram on a single page"),
              std::string::npos);
  }
}

// What has nothing to print says so: no part chosen (the options'
// defaults) prints the first page alone; a run without results prints the
// text report and the results sections with a line each.
TEST_F(PrintReportTest, WhatHasNothingToPrintSaysSo) {
  struct Case {
    const char* parts;
    const char* afterProcessing;
    std::vector<std::string> pageTexts;  // a text each page holds
  };
  for (const Case& c :
       {Case{"0, 0, 0, 0, 0, 0, 30, 0",
             "",
             {"MS chromatogram: 7 peaks, 7 retention-time results; LC chromatogram: 8 peaks. The report options choose none "
              "of the report's parts"}},
        Case{"1, 0, 0, 1, 0, 0, 2, 0",
             "CLEARRETRESULTS tic",
             {"MS chromatogram: 7 peaks, 0 retention-time results; LC chromatogram: 8 peaks.",
              "The MS chromatogram has no retention-time results.",
              "Results for each peak: the MS chromatogram has no retention-time results."}}}) {
    SCOPED_TRACE(c.parts);
    Report report;
    report.parts = c.parts;
    report.afterProcessing = c.afterProcessing;
    const Printed printed = Print(report);
    ASSERT_EQ(printed.pages.size(), c.pageTexts.size());
    for (std::size_t i = 0; i < c.pageTexts.size(); ++i)
      EXPECT_NE(printed.pages[i].find(c.pageTexts[i]), std::string::npos) << printed.pages[i];
  }
}

// Every page's header names the run, in a report of text alone too: the
// MS chromatogram's description, the LC's where the MS has none.
TEST_F(PrintReportTest, EveryPageNamesTheRunAndTheDate) {
  struct Case {
    const char* parts;
    const char* afterProcessing;
    std::size_t pages;
    const char* named;
  };
  for (const Case& c : {Case{"0, 0, 0, 0, 0, 0, 2, 0", "", 1, "stand-in run TIC"},
                        Case{"0, 0, 0, 1, 1, 0, 2, 0", "", 2, "stand-in run TIC"},
                        Case{"0, 1, 1, 0, 0, 1, 2, 0", "", 3, "stand-in run TIC"},
                        Case{"0, 0, 0, 1, 0, 0, 2, 0", "LCMSDescription tic, \"\"", 2, "stand-in run UV 280 nm"}}) {
    SCOPED_TRACE(std::string(c.parts) + " " + c.afterProcessing);
    Report report;
    report.parts = c.parts;
    report.afterProcessing = c.afterProcessing;
    const Printed printed = Print(report);
    ASSERT_EQ(printed.pages.size(), c.pages);
    ExpectHeadersAndFooters(printed, c.named);
  }
}

// An error PRINTREPORT does not catch stops the macro with its document
// open: nothing is written, and the report printed before it stays.
TEST_F(PrintReportTest, AnUncaughtErrorWritesNoReport) {
  Report report;
  report.afterProcessing = "CALL PRINTREPORT(\"run\")\nRELEASE lc";
  const Printed printed = PrintReport(report);
  EXPECT_EQ(printed.exit, 1);
  EXPECT_NE(printed.err.find("lcms-report.mac:"), std::string::npos) << printed.err;
  EXPECT_NE(printed.err.find(": error: the variable lc has no value\n"), std::string::npos) << printed.err;
  EXPECT_EQ(printed.err.find("warning"), std::string::npos) << printed.err;
  // The earlier report, printed before the report options were set (none
  // of its parts chosen), stays: the second would have 26 pages.
  ASSERT_EQ(printed.pages.size(), 1u);
  EXPECT_NE(printed.pages[0].find("The report options choose none of the report's parts"), std::string::npos)
      << printed.pages[0];
  for (const auto& entry : std::filesystem::directory_iterator(printed.folder))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace report_test

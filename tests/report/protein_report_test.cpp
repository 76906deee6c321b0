// The shipped report macro, PRINTREPORT, on the example's protein run as
// the shipped processing macro, PROCESSRUN, leaves it: each report option
// in turn, the pages it prints, their orientation and their text, and what
// the report says of each result against the results file PROCESSRUN wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "report_checks.hpp"
#include "report_run.hpp"

namespace report_test {
namespace {

using quillet_host::ResultsRow;

std::vector<ResultsRow> Results(const std::vector<ResultsRow>& rows) {
  std::vector<ResultsRow> results;
  for (const ResultsRow& row : rows) {
    if (row.msTime) results.push_back(row);
  }
  return results;
}

// Whether the page holds the label Quillet draws for one of the result's
// masses ("18363.3 M*").
bool HoldsALabelOf(const std::string& page, const ResultsRow& result) {
  for (const auto& weight : result.molecularWeights) {
    if (page.find(Fixed(weight.weight, 1) + " M") != std::string::npos) return true;
  }
  return false;
}

Report Protein(int orientation, const std::string& parts, const std::string& language = "") {
  Report report = ProteinReport();
  report.orientation = orientation;
  report.parts = parts;
  report.language = language;
  return report;
}

// All five parts, landscape, 2 minutes a page from 0 over the 9-minute run:
// the first page, five pages of each chromatogram (the last from 8 to 10
// min), the text report, and two pages per result (its spectrum fills a
// landscape page; its masses and ions follow); every page landscape, each
// result labelled on the MS page that holds its time.
TEST_F(PrintReportTest, ProteinRunWithAllPartsInLandscape) {
  const Printed printed = Print(ProteinReport());
  const std::vector<ResultsRow> results = Results(ProcessedRows(printed));
  const int n = static_cast<int>(results.size());
  ASSERT_GT(n, 0);
  ASSERT_EQ(printed.pages.size(), 1u + 5 + 5 + 1 + 2 * n);
  ASSERT_EQ(printed.sizes.size(), printed.pages.size());
  for (const std::string& size : printed.sizes) EXPECT_EQ(size, "842 x 595 pts (A4)");
  for (int k = 1; k <= 5; ++k) {
    const double t0 = 2.0 * (k - 1);
    EXPECT_EQ(PagesWith(printed, PageHeading("LC chromatogram", t0, t0 + 2, k, 5)), std::vector<int>{k});
    EXPECT_EQ(PagesWith(printed, PageHeading("MS chromatogram", t0, t0 + 2, k, 5)), std::vector<int>{5 + k});
  }
  EXPECT_EQ(PagesWith(printed, "Text report Peak"), std::vector<int>{11});
  for (int r = 1; r <= n; ++r) {
    SCOPED_TRACE("result " + std::to_string(r));
    const double t = *results[r - 1].msTime;
    EXPECT_TRUE(HoldsALabelOf(printed.pages[6 + static_cast<int>(t / 2)], results[r - 1]));
    const int page = 12 + 2 * (r - 1);
    EXPECT_EQ(PagesWith(printed, "Peak " + std::to_string(r) + " of " + std::to_string(n) + ": " + Fixed(t, 2) + " min"),
              std::vector<int>{page});
    EXPECT_EQ(PagesWith(printed, "Masses of peak " + std::to_string(r) + " ("), std::vector<int>{page + 1});
  }
  const std::string pages = std::to_string(printed.pages.size());
  EXPECT_NE(printed.pages.back().find("page " + pages + " of " + pages), std::string::npos);
}

// examples/protein-report.mac as scripts/run-example runs it: the same
// report, every page with its header (the run's description and the date)
// and its footer.
TEST_F(PrintReportTest, TheExampleAsRunExampleRunsIt) {
  const Printed printed = PrintExample();
  ASSERT_EQ(printed.exit, 0) << printed.err;
  EXPECT_EQ(printed.err, "");
  const int n = static_cast<int>(Results(ProcessedRows(printed, "protein-mix-results.ini")).size());
  EXPECT_EQ(printed.out, "Wrote protein-mix-report.pdf: " + std::to_string(n) +
                             " results of the protein run, as the report options ask\n");
  ASSERT_EQ(printed.pages.size(), 1u + 5 + 5 + 1 + 2 * n);
  for (const std::string& size : printed.sizes) EXPECT_EQ(size, "842 x 595 pts (A4)");
  ExpectHeadersAndFooters(printed, "PM-01 protein mix, ESI+ profile, UV 280 nm");
}

// Multiple pages on the processed run (0 to 9 min): a start of -1 is the
// run's start; a run that ends on a page's end fills its last page and
// starts no empty one.
TEST_F(PrintReportTest, ProteinRunPagesFromTheStartTime) {
  struct Case {
    const char* parts;
    const char* name;
    std::vector<double> pageStarts;
    double minutesPerPage;
    const char* said;  // the report options' line, when the parameters are printed
  };
  for (const Case& c :
       {Case{"0, 1, 0, 0, 1, 0, 3, -1", "LC chromatogram", {0, 3, 6}, 3,
             "Report options: portrait pages; the chromatograms over multiple pages of 3.00 min each, from the run's "
             "start"},
        Case{"0, 0, 1, 0, 0, 0, 4, 1", "MS chromatogram", {1, 5}, 4, nullptr}}) {
    SCOPED_TRACE(c.parts);
    const Printed printed = Print(Protein(1, c.parts));
    const int pages = static_cast<int>(c.pageStarts.size());
    ASSERT_EQ(printed.pages.size(), 1u + pages);
    for (const std::string& size : printed.sizes) EXPECT_EQ(size, "595 x 842 pts (A4)");
    for (int k = 1; k <= pages; ++k) {
      const double t0 = c.pageStarts[k - 1];
      EXPECT_EQ(PagesWith(printed, PageHeading(c.name, t0, t0 + c.minutesPerPage, k, pages)), std::vector<int>{k});
    }
    if (c.said != nullptr) {
      EXPECT_NE(printed.pages[0].find(c.said), std::string::npos) << printed.pages[0];
    }
    ExpectHeadersAndFooters(printed, "PM-01 protein mix, ESI+ profile, UV 280 nm");
  }
}

// Portrait: every page portrait, and a result's spectrum, masses and ions
// share its page.
TEST_F(PrintReportTest, ProteinRunInPortraitPutsEachResultOnOnePage) {
  const Printed printed = Print(Protein(1, "1, 1, 1, 1, 1, 0, 2, 0"));
  const int n = static_cast<int>(Results(ProcessedRows(printed)).size());
  ASSERT_EQ(printed.pages.size(), 1u + 5 + 5 + 1 + n);
  ASSERT_EQ(printed.sizes.size(), printed.pages.size());
  for (const std::string& size : printed.sizes) EXPECT_EQ(size, "595 x 842 pts (A4)");
  for (int r = 1; r <= n; ++r) {
    const std::vector<int> page = {11 + r};
    EXPECT_EQ(PagesWith(printed, "Peak " + std::to_string(r) + " of "), page);
    EXPECT_EQ(PagesWith(printed, "Masses of peak " + std::to_string(r) + " ("), page);
    EXPECT_EQ(PagesWith(printed, "Ions of peak " + std::to_string(r) + " ("), page);
  }
}

// Single page: each chromatogram whole on one page, the MS chromatogram's
// with every result's label.
TEST_F(PrintReportTest, ProteinRunOnSinglePages) {
  const Printed printed = Print(Protein(1, "0, 1, 1, 0, 0, 1, 2, 0"));
  ASSERT_EQ(printed.pages.size(), 3u);
  for (const std::string& size : printed.sizes) EXPECT_EQ(size, "595 x 842 pts (A4)");
  EXPECT_EQ(PagesWith(printed, "Time (min)"), (std::vector<int>{1, 2}));
  EXPECT_NE(printed.pages[1].find("LC chromatogram"), std::string::npos) << printed.pages[1];
  EXPECT_NE(printed.pages[2].find("MS chromatogram"), std::string::npos) << printed.pages[2];
  EXPECT_EQ(PagesWith(printed, "(page "), std::vector<int>{});
  for (const ResultsRow& result : Results(ProcessedRows(printed))) EXPECT_TRUE(HoldsALabelOf(printed.pages[2], result));
}

// The text report and the sections say of each result what the results
// file PROCESSRUN wrote says: its time and area, the LC peak it matched,
// its masses with their charge ranges and its ions; and list the LC peaks
// it matched to no result.
TEST_F(PrintReportTest, ProteinRunResultsAgreeWithTheResultsFile) {
  const Printed printed = Print(Protein(1, "1, 0, 0, 1, 0, 0, 2, 0"));
  const std::vector<ResultsRow> rows = ProcessedRows(printed);
  const std::vector<ResultsRow> results = Results(rows);
  const int n = static_cast<int>(results.size());
  ASSERT_EQ(printed.pages.size(), 2u + n);
  ExpectOrientation(printed, 1);
  const std::string& table = printed.pages[1];
  for (int r = 1; r <= n; ++r) {
    SCOPED_TRACE("result " + std::to_string(r));
    const ResultsRow& result = results[r - 1];
    ASSERT_TRUE(result.msArea && result.lcTime && result.lcArea);
    // PROCESSRUN keeps a result's MS area as its abundance.
    const std::string area = Fixed(*result.msArea, 0);
    EXPECT_TRUE(HasRow(printed, 1, {std::to_string(r), Fixed(*result.msTime, 3), area, area, Fixed(*result.lcTime, 3)}));
    std::string masses = "Masses: ";
    for (const auto& weight : result.molecularWeights) {
      masses += (masses.size() > 8 ? ", " : "") + Fixed(weight.weight, 2) + " Da (charges " +
                std::to_string(weight.lowCharge) + " to " + std::to_string(weight.highCharge) + ")";
    }
    EXPECT_NE(table.find(masses), std::string::npos) << masses;
    std::string ions = "Ions (m/z): ";
    for (std::size_t i = 0; i < result.ions.size(); ++i) ions += (i > 0 ? ", " : "") + Fixed(result.ions[i], 2);
    EXPECT_NE(table.find(ions), std::string::npos) << ions;

    const std::string& section = printed.pages[1 + r];
    // The LC peak printed is the one the results file holds.
    EXPECT_NE(section.find("Peak " + std::to_string(r) + " of " + std::to_string(n) + ": " + Fixed(*result.msTime, 2) +
                           " min; abundance " + area + "; LC peak "),
              std::string::npos)
        << section;
    const std::string lcAt = " at " + Fixed(*result.lcTime, 2) + " min, area ";
    const std::size_t at = section.find(lcAt);
    ASSERT_NE(at, std::string::npos) << section;
    // The file keeps the area to whole counts.
    EXPECT_NEAR(std::stod(section.substr(at + lcAt.size())), *result.lcArea, 0.5) << section;
    // Averaged at half height, less the background before the peak.
    EXPECT_NE(section.find("The spectrum: the mean of the MS1 spectra from "), std::string::npos) << section;
    EXPECT_NE(section.find(" min, less the background from "), std::string::npos) << section;
    for (const auto& weight : result.molecularWeights) {
      EXPECT_TRUE(HasRow(printed, 1 + r,
                         {Fixed(weight.weight, 2),
                          std::to_string(weight.lowCharge) + "-" + std::to_string(weight.highCharge)}));
    }
  }
  int unmatched = 0;
  for (const ResultsRow& row : rows) {
    if (row.msTime) continue;
    ++unmatched;
    ASSERT_TRUE(row.lcTime);
    EXPECT_TRUE(HasRow(printed, 1, {std::to_string(row.number), Fixed(*row.lcTime, 3)})) << *row.lcTime;
  }
  EXPECT_EQ(table.find("LC peaks that no result matches") != std::string::npos, unmatched > 0);
}

// The m/z labels of a page's spectrum plot: its numbers of 4 decimals (the
// page's other numbers have fewer, the axes' none).
std::vector<std::string> SpectrumLabels(const std::string& page) {
  std::vector<std::string> labels;
  for (const std::string& word : Words(page)) {
    const std::size_t dot = word.find('.');
    if (dot != std::string::npos && dot > 0 && word.size() - dot == 5 &&
        word.find_first_not_of("0123456789.") == std::string::npos)
      labels.push_back(word);
  }
  return labels;
}

// The spectrum printed for each result is the one its ions came from: on
// a landscape page of its own, every m/z label is one of the result's ions,
// as the report's ion table on the next page gives it (4 decimals) and as
// the results file keeps it (2 decimals); with filtered raw data the
// instrument's reference ions, subtracted with the background, are neither
// labelled nor ions; without it they stand in the spectra, labelled where
// they are among the tallest (922.0098 at 4.20 min, both at 7.22 min).
TEST_F(PrintReportTest, ProteinRunSpectraAreTheOnesTheIonsCameFrom) {
  for (const bool filtered : {true, false}) {
    SCOPED_TRACE(filtered ? "filtered raw data" : "raw data");
    Report report = Protein(2, "1, 0, 0, 0, 0, 0, 2, 0");
    if (!filtered) report.runOptions = "1, 1, 1, 1, 1, 0, 1, 20, 0, 1, 0, \"\", 0";
    const Printed printed = Print(report);
    const std::vector<ResultsRow> results = Results(ProcessedRows(printed));
    const int n = static_cast<int>(results.size());
    ASSERT_GT(n, 0);
    ASSERT_EQ(printed.pages.size(), 1u + 2 * n);
    int referenceLabels = 0;
    for (int r = 1; r <= n; ++r) {
      SCOPED_TRACE("result " + std::to_string(r));
      const std::string& page = printed.pages[1 + 2 * (r - 1)];
      ASSERT_NE(page.find("m/z"), std::string::npos) << page;
      EXPECT_EQ(page.find(" less the background from ") != std::string::npos, filtered) << page;
      std::vector<std::string> ions;
      for (const double ion : results[r - 1].ions) ions.push_back(Fixed(ion, 2));
      const std::vector<std::string> table = Words(printed.pages[2 + 2 * (r - 1)]);
      ASSERT_NE(std::find(table.begin(), table.end(), "Ions"), table.end());
      const std::vector<std::string> labels = SpectrumLabels(page);
      EXPECT_GE(labels.size(), 3u) << page;
      for (const std::string& label : labels) {
        EXPECT_NE(std::find(table.begin(), table.end(), label), table.end()) << label << " is not in the ion table";
        EXPECT_NE(std::find(ions.begin(), ions.end(), Fixed(std::stod(label), 2)), ions.end())
            << label << " is no ion of the result in the results file";
      }
      for (const double mz : {922.0098, 1221.9906}) {
        for (const std::string& label : labels) referenceLabels += std::abs(std::stod(label) - mz) < 0.05;
        if (filtered) {
          for (const double ion : results[r - 1].ions) EXPECT_GT(std::abs(ion - mz), 0.05) << ion;
        }
      }
    }
    if (filtered) {
      EXPECT_EQ(referenceLabels, 0);
    } else {
      EXPECT_GE(referenceLabels, 2);
    }
  }
}

// The parameters of the processed run: the processing example's options
// in words, the alignment they gave, and how each chromatogram was
// integrated.
TEST_F(PrintReportTest, ProteinRunParametersAreThoseOfItsProcessing) {
  const Printed printed = Print(Protein(2, "0, 0, 0, 0, 1, 0, 2, 0"));
  ASSERT_EQ(printed.pages.size(), 1u);
  ExpectOrientation(printed, 2);
  for (const char* line :
       {"Use LC and MS chromatograms (peak matching): yes",
        "RT window for peak matching: 1 % of the retention time (relative)", "Align chromatograms: yes",
        "Run deconvolution: yes", "Spectrum: the average over the peak at half height",
        "Reportable ion abundance: 20 % of the base peak", "Smooth the MS chromatogram: yes",
        "Use filtered raw data: yes", "Alignment: MS peak 2.57 min, LC peak 2.30 min, RT window 0.20 min",
        "Stretch: MS peak 7.22 min, LC peak 6.90 min, RT window 0.20 min",
        "In force: the MS times moved by -0.270 min and stretched by 0.9899", "LC chromatogram: S/N threshold ",
        "MS chromatogram: S/N threshold "}) {
    EXPECT_NE(printed.pages[0].find(line), std::string::npos) << line;
  }
}

// Under --lang zh-CN the report's own words are Chinese, drawn in the CJK
// font and read back from the PDF's text; the pages are the same.
TEST_F(PrintReportTest, ProteinRunInChineseRendersItsCharacters) {
  const Printed printed = Print(Protein(2, "1, 1, 1, 1, 1, 0, 2, 0", "zh-CN"));
  const std::vector<ResultsRow> results = Results(ProcessedRows(printed));
  const int n = static_cast<int>(results.size());
  ASSERT_EQ(printed.pages.size(), 1u + 5 + 5 + 1 + 2 * n);
  ExpectOrientation(printed, 2);
  for (const char* words : {"LC/MS 报告", "参数", "运行选项", "使用 LC 和 MS 色谱图（峰匹配）：是", "峰对齐", "积分参数",
                            "报告选项：横向页面；色谱图分多页打印，每页 2.00 分钟，从 0.00 分钟"}) {
    EXPECT_NE(printed.pages[0].find(words), std::string::npos) << words;
  }
  EXPECT_EQ(PagesWith(printed, "LC 色谱图，0.00 至 2.00 分钟（第 1 页，共 5 页）"), std::vector<int>{1});
  EXPECT_EQ(PagesWith(printed, "MS 色谱图，8.00 至 10.00 分钟（第 5 页，共 5 页）"), std::vector<int>{10});
  EXPECT_EQ(PagesWith(printed, "文本报告 峰"), std::vector<int>{11});
  EXPECT_NE(printed.pages[11].find("保留时间(分钟)"), std::string::npos);
  const ResultsRow& first = results.front();
  EXPECT_NE(printed.pages[11].find("质量：" + Fixed(first.molecularWeights.front().weight, 2) + " Da (电荷 " +
                                   std::to_string(first.molecularWeights.front().lowCharge) + " 至 " +
                                   std::to_string(first.molecularWeights.front().highCharge) + ")"),
            std::string::npos)
      << printed.pages[11];
  const std::string t = Fixed(*first.msTime, 2);
  EXPECT_EQ(PagesWith(printed, "峰 1（共 " + std::to_string(n) + " 个）：" + t + " 分钟"), std::vector<int>{12});
  EXPECT_EQ(PagesWith(printed, "峰 1（" + t + " 分钟）的质量"), std::vector<int>{13});
  EXPECT_NE(printed.pages[12].find("的 MS1 质谱平均，减去 "), std::string::npos) << printed.pages[12];
  const std::string last = std::to_string(printed.pages.size());
  EXPECT_NE(printed.pages.back().find("第 " + last + " 页，共 " + last + " 页"), std::string::npos);
  // None of the report's English words is left (the plots' axes are the
  // host's: "Abundance", "Time (min)").
  for (const char* english : {"LC/MS report", "Parameters", "LC chromatogram", "Text report", "Peak 1 of", "Masses",
                              "Ions", ": yes", "page 1 of"}) {
    EXPECT_TRUE(PagesWith(printed, english).empty()) << english;
  }
  EXPECT_NE(quillet::test::PdfFonts(printed.pdf.string()).find("WenQuanYi"), std::string::npos)
      << quillet::test::PdfFonts(printed.pdf.string());
}

}  // namespace
}  // namespace report_test

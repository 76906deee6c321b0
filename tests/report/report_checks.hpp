#pragma once
// What the report tests share: the fixture that prints a report and checks
// that it was printed quietly, and the texts the report prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "pdf_pages.hpp"
#include "report_run.hpp"

namespace report_test {

inline std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

inline std::string Range(double t0, double t1) { return Fixed(t0, 2) + " to " + Fixed(t1, 2) + " min"; }

// The heading of page k of n of a chromatogram printed over pages.
inline std::string PageHeading(const std::string& name, double t0, double t1, int k, int n) {
  return name + ", " + Range(t0, t1) + " (page " + std::to_string(k) + " of " + std::to_string(n) + ")";
}

inline std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Whether a line of page `page` is a table's row of exactly these cells.
inline bool HasRow(const Printed& printed, int page, const std::vector<std::string>& cells) {
  for (const std::string& line : LaidOutLines(printed, page)) {
    const std::vector<std::string> words = Words(line);
    // A laid-out page may set two short rows side by side: the row is the
    // line's first cells.
    if (words.size() >= cells.size() && std::equal(cells.begin(), cells.end(), words.begin())) return true;
  }
  return false;
}

class PrintReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!quillet::test::PopplerInstalled()) GTEST_SKIP() << "poppler's tools are not installed (package poppler-utils)";
  }

  // Prints the report and checks that it was printed, quietly.
  static Printed Print(const Report& report) {
    Printed printed = PrintReport(report);
    EXPECT_EQ(printed.exit, 0) << printed.err;
    EXPECT_EQ(printed.err, "");
    EXPECT_FALSE(printed.pages.empty()) << "no report at " << printed.pdf;
    return printed;
  }
  static Printed Print(int orientation, const std::string& parts) {
    Report report;
    report.orientation = orientation;
    report.parts = parts;
    return Print(report);
  }
};

}  // namespace report_test

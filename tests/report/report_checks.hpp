#pragma once
// What the report tests share: the fixture that prints a report and checks
// that it was printed quietly, and the texts the report prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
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

// Every page A4, portrait (1) or landscape (2).
inline void ExpectOrientation(const Printed& printed, int orientation) {
  ASSERT_EQ(printed.sizes.size(), printed.pages.size());
  for (const std::string& size : printed.sizes)
    EXPECT_EQ(size, orientation == 1 ? "595 x 842 pts (A4)" : "842 x 595 pts (A4)");
}

// The date a page's header gives: the day the document was opened, here.
inline std::string LocalDate(std::time_t at) {
  std::tm local{};
  char text[16] = "";
  if (localtime_r(&at, &local) != nullptr) std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

// Every page's header, its first line, names the run on the left and the
// date on the right (today's, or yesterday's when the test ran over
// midnight); every page's footer is "page n of m".
inline void ExpectHeadersAndFooters(const Printed& printed, const std::string& description) {
  const std::time_t now = std::time(nullptr);
  const std::string today = LocalDate(now), yesterday = LocalDate(now - 24 * 60 * 60);
  const std::string pages = std::to_string(printed.pages.size());
  for (std::size_t i = 0; i < printed.pages.size(); ++i) {
    SCOPED_TRACE("page " + std::to_string(i + 1));
    std::string header;
    for (const std::string& line : LaidOutLines(printed, static_cast<int>(i))) {
      if (line.find_first_not_of(" \f") != std::string::npos) {
        header = line;
        break;
      }
    }
    const std::vector<std::string> words = Words(header);
    EXPECT_EQ(header.substr(header.find_first_not_of(" \f"), description.size()), description) << header;
    ASSERT_FALSE(words.empty());
    EXPECT_TRUE(words.back() == today || words.back() == yesterday) << header;
    EXPECT_NE(printed.pages[i].find("page " + std::to_string(i + 1) + " of " + pages), std::string::npos)
        << printed.pages[i];
  }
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

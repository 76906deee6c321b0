// The parameter tables of centroiding and deconvolution are the ones
// docs/processing.md states: each parameter's row in its section is the
// table's, word for word, and no row is missing or left over.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>

#include "spectra/averaging_parameters.hpp"
#include "spectra/centroid_parameters.hpp"
#include "spectra/deconvolution_parameters.hpp"
#include "text/number_format.hpp"

namespace {

namespace spectra = host::spectra;

template <typename Settings>
std::string DocumentedRow(const spectra::Parameter<Settings>& p) {
  const std::string unit = *p.unit != '\0' ? std::string(" ") + p.unit : "";
  return std::string("| `") + p.argument + "`, the " + p.name + " | " + host::FormatNumber(p.byDefault) + unit + " | " +
         (p.whole ? "whole, " : "") + host::FormatNumber(p.least) + " to " + host::FormatNumber(p.most) + unit + " | " +
         p.meaning + " |";
}

// The parameter rows of the page's section `heading` (a "## " heading, up
// to the next one), by the parameter they name.
std::map<std::string, std::string> RowsOf(const std::string& heading) {
  std::ifstream page(QUILLET_SOURCE_DIR "/docs/processing.md");
  EXPECT_TRUE(page) << "docs/processing.md not found";
  std::map<std::string, std::string> rows;
  bool inside = false;
  for (std::string line; std::getline(page, line);) {
    if (line.rfind("## ", 0) == 0) inside = line == "## " + heading;
    if (inside && line.rfind("| `", 0) == 0) rows[line.substr(3, line.find('`', 3) - 3)] = line;
  }
  return rows;
}

template <typename Settings>
void ExpectTheTable(const std::string& heading, std::span<const spectra::Parameter<Settings>> parameters) {
  std::map<std::string, std::string> rows = RowsOf(heading);
  const Settings settings;
  for (const auto& p : parameters) {
    const auto row = rows.find(p.argument);
    ASSERT_NE(row, rows.end()) << heading << " has no row for " << p.argument;
    EXPECT_EQ(row->second, DocumentedRow(p));
    rows.erase(row);
    // Each default is one the parameter takes, and the settings start at it.
    EXPECT_TRUE(spectra::Takes(p, p.byDefault)) << p.argument;
    EXPECT_EQ(p.get(settings), p.byDefault) << p.argument;
  }
  for (const auto& [argument, line] : rows) ADD_FAILURE() << heading << " documents no parameter: " << line;
}

TEST(SpectrumParameters, TheDocsTablesAreTheCodesTables) {
  ExpectTheTable<spectra::CentroidSettings>("Centroiding", spectra::CentroidParameters());
  ExpectTheTable<spectra::DeconvolutionSettings>("Charge-state deconvolution", spectra::DeconvolutionParameters());
  ExpectTheTable<spectra::AveragingSettings>("Averaged spectra", spectra::AveragingParameters());
}

TEST(SpectrumParameters, TakesOnlyWhatTheRangeAndKindAllow) {
  const auto& charge = spectra::DeconvolutionParameters()[2];
  ASSERT_STREQ(charge.argument, "chargeHigh");
  EXPECT_TRUE(spectra::Takes(charge, 50));
  EXPECT_FALSE(spectra::Takes(charge, 50.5));
  EXPECT_FALSE(spectra::Takes(charge, 0));
  EXPECT_FALSE(spectra::Takes(charge, 501));
  EXPECT_FALSE(spectra::Takes(charge, std::nan("")));
}

}  // namespace

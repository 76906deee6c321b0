// The integrator's parameter table is the one docs/integration.md states:
// each parameter's row there is the table's, word for word, and no row is
// missing or left over.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "integration/chromatogram_integration.hpp"
#include "integration/integration_parameters.hpp"
#include "text/number_format.hpp"

namespace {

namespace integration = host::integration;

// The row the page gives the parameter, from the table's fields.
std::string DocumentedRow(const integration::IntegrationParameter& p) {
  const std::string unit = *p.unit != '\0' ? std::string(" ") + p.unit : "";
  const std::string odd = p.values == integration::ParameterValues::OddWholeOrZero ? "0 or odd, "
                          : p.values == integration::ParameterValues::Whole        ? "whole, "
                                                                                   : "";
  return std::string("| `") + p.argument + "`, the " + p.name + " | " + host::FormatNumber(p.byDefault) + unit + " | " +
         odd + host::FormatNumber(p.least) + " to " + host::FormatNumber(p.most) + unit + " | " + p.meaning + " |";
}

TEST(IntegrationParameters, TheDocsTableIsTheCodesTable) {
  std::ifstream page(QUILLET_SOURCE_DIR "/docs/integration.md");
  ASSERT_TRUE(page) << "docs/integration.md not found";
  // The rows of the parameter table, by the parameter they name.
  std::map<std::string, std::string> rows;
  for (std::string line; std::getline(page, line);) {
    if (line.rfind("| `", 0) != 0) continue;
    rows[line.substr(3, line.find('`', 3) - 3)] = line;
  }
  for (const integration::IntegrationParameter& p : integration::IntegrationParameters()) {
    const auto row = rows.find(p.argument);
    ASSERT_NE(row, rows.end()) << "docs/integration.md has no row for " << p.argument;
    EXPECT_EQ(row->second, DocumentedRow(p));
    rows.erase(row);
  }
  for (const auto& [argument, line] : rows) ADD_FAILURE() << "docs/integration.md documents no parameter " << line;
}

// Each parameter's default is one it takes, and the settings start at it.
TEST(IntegrationParameters, TheSettingsBeginAtTheDefaults) {
  const integration::IntegrationSettings settings;
  for (const integration::IntegrationParameter& p : integration::IntegrationParameters()) {
    EXPECT_TRUE(integration::Takes(p, p.byDefault)) << p.argument;
    EXPECT_EQ(p.get(settings), p.byDefault) << p.argument;
  }
}

}  // namespace

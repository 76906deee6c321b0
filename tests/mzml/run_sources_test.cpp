// Which source of runs reads a file: each says from the file's first bytes
// how sure it is that the file is its own, and a query goes to the surest
// of the sources that answer it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "runs/run_sources.hpp"
#include "runs/xml_root_element.hpp"

namespace {

namespace runs = host::runs;

struct Root {
  const char* head;
  std::optional<std::string_view> root;
};

TEST(XmlRootElement, IsFoundPastWhatMayComeBeforeIt) {
  const Root kCases[] = {
      {"<mzML version=\"1.1.0\">", "mzML"},
      {"\xEF\xBB\xBF \r\n<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<indexedmzML xmlns=\"x\">", "indexedmzML"},
      {"<?xml version=\"1.0\"?><!-- <html> --><?pi data?>\n<mzML/>", "mzML"},
      {"<?xml version=\"1.0\"?>\n<!DOCTYPE mzML [ <!ENTITY a \"<b>\"> ]>\n<mzML>", "mzML"},
      {"<!DOCTYPE html>\n<html>", "html"},
      // Cut off before the root's name ends, or before the root: not known.
      {"<?xml version=\"1.0\"?>\n<indexedmz", std::nullopt},
      {"<?xml version=\"1.0\"?>\n<!-- a comment the head cuts", std::nullopt},
      {"rt_min,area,abundance\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Root& c : kCases) EXPECT_EQ(runs::XmlRootElement(c.head), c.root) << c.head;
}

struct Pick {
  const char* head;
  runs::RunQuery query;
  const runs::RunSource& (*source)();
};

runs::FileHead Head(std::string bytes) { return runs::FileHead{std::move(bytes)}; }

TEST(SourceFor, AQueryGoesToTheSurestSourceThatAnswersIt) {
  const Pick kCases[] = {
      {"<?xml version=\"1.0\"?>\n<mzML>", runs::RunQuery::Chromatogram, &runs::MzmlRuns},
      {"\x1F\x8B\x08\x00", runs::RunQuery::Spectrum, &runs::MzmlRuns},
      // XML of another root is still the run reader's to refuse: no table
      // reads it.
      {"<html><body/></html>", runs::RunQuery::Spectrum, &runs::MzmlRuns},
      {"rt_min,area,abundance\n1,2,3\n", runs::RunQuery::Chromatogram, &runs::CsvTables},
      {"", runs::RunQuery::Spectrum, &runs::CsvTables},
      // Only runs hold ion chromatograms: a table is read as one, and
      // refused in the run reader's words.
      {"rt_min,area,abundance\n1,2,3\n", runs::RunQuery::IonChromatogram, &runs::MzmlRuns},
  };
  for (const Pick& c : kCases) {
    EXPECT_EQ(&runs::SourceFor(c.query, Head(c.head)), &c.source()) << c.head;
  }
  EXPECT_EQ(runs::MzmlRuns().Claim(Head("<mzML>")), runs::FileClaim::Mine);
  EXPECT_EQ(runs::MzmlRuns().Claim(Head("<html>")), runs::FileClaim::MayBeMine);
  EXPECT_EQ(runs::MzmlRuns().Claim(Head("mz,abundance\n")), runs::FileClaim::NotMine);
  EXPECT_FALSE(runs::CsvTables().Answers(runs::RunQuery::IonChromatogram));
}

// A source asked what its format does not hold says so of the file.
TEST(SourceFor, ASourceAskedWhatItHoldsNotRefusesInWords) {
  runs::RunRequest request;
  request.fileName = "peaks.csv";
  const runs::IonWindow window{445.12, 0.01};
  const auto loaded = runs::CsvTables().IonChromatograms(request, std::span(&window, 1));
  ASSERT_TRUE(std::holds_alternative<std::string>(loaded));
  EXPECT_EQ(std::get<std::string>(loaded), "peaks.csv: it holds no spectra to extract an ion's chromatogram from");
}

}  // namespace

// Runs as real instruments write them: spectra without a scan start time
// among the others, targets outside the scanned m/z range, stored
// chromatograms of every kind (transitions, UV absorption, pump
// pressure) chosen by their id or their place, and what a run holds in
// all. Each is read plain and indexed, in order, and through gzip.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "mzml_writer.hpp"
#include "read_results.hpp"
#include "runs/mzml/reader/run_queries.hpp"

namespace {

namespace mzml = host::runs::mzml;
namespace runs = host::runs;
using mzml_test::ChromatogramKind;
using mzml_test::Ok;
using mzml_test::Refusal;

using mzml_test::FiveSpectra;

// The ways a file is written: indexed, not indexed, gzip-compressed.
struct Layout {
  const char* name;
  bool indexed;
  bool gzip;
};
const Layout kLayouts[] = {{"Indexed", true, false}, {"InOrder", false, false}, {"Gzip", true, true}};

std::string Written(const mzml_test::Run& run, const Layout& layout) {
  mzml_test::Style style;
  style.indexed = layout.indexed;
  style.gzip = layout.gzip;
  return mzml_test::WriteMzml(run, style);
}

// `text` with the scan start time of spectrum `id` taken out (its term
// made one the reader does not know).
std::string WithoutScanTime(std::string text, const std::string& id) {
  const std::size_t spectrum = text.find("id=\"" + id + "\"");
  const std::size_t at = text.find("accession=\"MS:1000016\"", spectrum);
  return text.replace(at, 22, "accession=\"MS:1000017\"");
}

class Layouts : public ::testing::TestWithParam<Layout> {};

// scan=2 (at 2 min) and scan=5 (at 4 min, after the MS2 spectrum) give no
// time: they are left out of every chromatogram and spectrum search, and
// each read says so once.
TEST_P(Layouts, SpectraWithoutAScanStartTimeArePassedOverWithANote) {
  mzml_test::Style plain;
  plain.indexed = GetParam().indexed;
  std::string text = WithoutScanTime(WithoutScanTime(mzml_test::WriteMzml(FiveSpectra(), plain), "scan=2"), "scan=5");
  if (GetParam().gzip) text = mzml_test::Gzipped(text);
  const auto bytes = mzml::RunBytes::FromMemory(text);
  const std::vector<std::string> note = {
      "2 spectra have no scan start time and were passed over (the first: spectrum 'scan=2')"};
  const runs::RunTrace tic = Ok(mzml::ReadRunChromatogram(*bytes, runs::ChromatogramChoice::TotalIon()));
  EXPECT_EQ(tic.minutes, (std::vector<double>{1, 3, 5}));
  EXPECT_EQ(tic.intensities, (std::vector<double>{1000 + 52.5 + 7, 1002 + 157.5 + 7, 1004 + 262.5 + 7}));
  EXPECT_EQ(tic.notes, note);
  const runs::RunTrace xic = Ok(mzml::ReadIonChromatogram(*bytes, 250.5, 0.01));
  EXPECT_EQ(xic.intensities, (std::vector<double>{52.5, 157.5, 262.5}));
  EXPECT_EQ(xic.notes, note);
  // 2 min is as near scan=1 as scan=3: the earlier is taken.
  const runs::RunSpectrum spectrum = Ok(mzml::ReadSpectrumNear(*bytes, 2.0));
  EXPECT_EQ(spectrum.spectrumId, "scan=1");
  EXPECT_EQ(spectrum.notes, note);
  EXPECT_EQ(Ok(mzml::ReadSpectrumNear(*bytes, 4.4)).spectrumId, "scan=6");
}

TEST(UntimedSpectra, OneAloneIsNamedAndARunOfNoneIsRefused) {
  const std::string one = WithoutScanTime(mzml_test::WriteMzml(FiveSpectra()), "scan=3");
  const auto bytes = mzml::RunBytes::FromMemory(one);
  EXPECT_EQ(Ok(mzml::ReadRunChromatogram(*bytes, runs::ChromatogramChoice::BasePeak())).notes,
            std::vector<std::string>{"spectrum 'scan=3' has no scan start time and was passed over"});

  mzml_test::Run run;
  run.spectra = {FiveSpectra().spectra[0], FiveSpectra().spectra[1]};
  const std::string none = WithoutScanTime(WithoutScanTime(mzml_test::WriteMzml(run), "scan=1"), "scan=2");
  const auto noneBytes = mzml::RunBytes::FromMemory(none);
  EXPECT_EQ(Refusal(mzml::ReadRunChromatogram(*noneBytes, runs::ChromatogramChoice::TotalIon())),
            "none of its MS1 spectra has a scan start time, and it stores no total-ion chromatogram");
  EXPECT_EQ(Refusal(mzml::ReadIonChromatogram(*noneBytes, 250.5, 0.01)),
            "none of its MS1 spectra has a scan start time");
  EXPECT_EQ(Refusal(mzml::ReadSpectrumNear(*noneBytes, 1)), "none of its MS1 spectra has a scan start time");
}

// A target outside every spectrum's m/z range is a chromatogram of zeros,
// one point per spectrum, with a note that says why.
TEST_P(Layouts, AnIonOutsideEverySpectrumGivesAChromatogramOfZeros) {
  const std::string text = Written(FiveSpectra(), GetParam());
  const auto bytes = mzml::RunBytes::FromMemory(text);
  const runs::RunTrace xic = Ok(mzml::ReadIonChromatogram(*bytes, 2000, 0.01));
  EXPECT_EQ(xic.minutes, (std::vector<double>{1, 2, 3, 4, 5}));
  EXPECT_EQ(xic.intensities, (std::vector<double>(5, 0.0)));
  EXPECT_EQ(xic.notes, std::vector<std::string>{"m/z 2000 \u00B1 0.01 lies outside every MS1 spectrum (their m/z "
                                                "runs from 100.25 to 612.125): its chromatogram is all zeros"});
  // Within the range but between its ions: zeros too, and nothing to say.
  EXPECT_EQ(Ok(mzml::ReadIonChromatogram(*bytes, 400, 0.01)).notes, std::vector<std::string>{});
}

// A run storing a total-ion chromatogram, an SRM transition, a UV
// absorption trace and the pump's pressure, in that order.
mzml_test::Run StoringFour() {
  mzml_test::Run run = FiveSpectra();
  run.chromatograms = {
      {"TIC", ChromatogramKind::TotalIon, {1, 2, 3}, {10, 20, 15}},
      {"SRM SIC Q1=445.3 Q3=112.1", ChromatogramKind::SelectedReaction, {1, 1.5, 2, 2.5}, {1, 9, 4, 2}},
      {"DAD1 A, Sig=254,4", ChromatogramKind::Absorption, {0.5, 1, 1.5}, {0.25, 0.5, 0.125}},
      {"pump pressure", ChromatogramKind::Pressure, {0, 5, 10}, {4.5e7, 4.75e7, 4.5e7}}};
  return run;
}

runs::ChromatogramChoice ById(const std::string& id) { return runs::ChromatogramChoice::Id(id); }
runs::ChromatogramChoice AtPlace(std::size_t n) { return runs::ChromatogramChoice::Position(n); }

TEST_P(Layouts, AStoredChromatogramOfAnyKindIsTakenByItsIdOrItsPlace) {
  const std::string text = Written(StoringFour(), GetParam());
  const auto bytes = mzml::RunBytes::FromMemory(text);
  struct Case {
    runs::ChromatogramChoice choice;
    std::vector<double> minutes, values;
  };
  const Case kCases[] = {
      {ById("SRM SIC Q1=445.3 Q3=112.1"), {1, 1.5, 2, 2.5}, {1, 9, 4, 2}},
      {AtPlace(2), {1, 1.5, 2, 2.5}, {1, 9, 4, 2}},
      {ById("DAD1 A, Sig=254,4"), {0.5, 1, 1.5}, {0.25, 0.5, 0.125}},
      {AtPlace(4), {0, 5, 10}, {4.5e7, 4.75e7, 4.5e7}},
      {ById("pump pressure"), {0, 5, 10}, {4.5e7, 4.75e7, 4.5e7}},
      {AtPlace(1), {1, 2, 3}, {10, 20, 15}},
      {runs::ChromatogramChoice::TotalIon(), {1, 2, 3}, {10, 20, 15}},
  };
  for (const Case& c : kCases) {
    const runs::RunTrace trace = Ok(mzml::ReadRunChromatogram(*bytes, c.choice));
    EXPECT_TRUE(trace.stored) << c.choice.id << c.choice.position;
    EXPECT_EQ(trace.minutes, c.minutes) << c.choice.id << c.choice.position;
    EXPECT_EQ(trace.intensities, c.values) << c.choice.id << c.choice.position;
    EXPECT_EQ(trace.runId, "run-1");
  }
  // No base-peak chromatogram is stored: it is made from the spectra.
  EXPECT_FALSE(Ok(mzml::ReadRunChromatogram(*bytes, runs::ChromatogramChoice::BasePeak())).stored);
  EXPECT_EQ(Refusal(mzml::ReadRunChromatogram(*bytes, ById("SRM 2"))),
            "it stores no chromatogram of the id 'SRM 2'; it stores 4: 'TIC', 'SRM SIC Q1=445.3 Q3=112.1', 'DAD1 A, "
            "Sig=254,4', 'pump pressure'");
  EXPECT_EQ(Refusal(mzml::ReadRunChromatogram(*bytes, AtPlace(5))), "it stores 4 chromatograms, so there is no #5");
}

INSTANTIATE_TEST_SUITE_P(Files, Layouts, ::testing::ValuesIn(kLayouts),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(StoredChromatograms, AnUnknownIdNamesTheFirstTenAndARunOfNoneSaysSo) {
  mzml_test::Run run = FiveSpectra();
  for (int i = 1; i <= 12; ++i) {
    run.chromatograms.push_back({"SRM " + std::to_string(i), ChromatogramKind::SelectedReaction, {1, 2}, {3, 4}});
  }
  const std::string text = mzml_test::WriteMzml(run);
  const auto bytes = mzml::RunBytes::FromMemory(text);
  EXPECT_EQ(Refusal(mzml::ReadRunChromatogram(*bytes, ById("SRM 13"))),
            "it stores no chromatogram of the id 'SRM 13'; it stores 12, the first ten: 'SRM 1', 'SRM 2', 'SRM 3', "
            "'SRM 4', 'SRM 5', 'SRM 6', 'SRM 7', 'SRM 8', 'SRM 9', 'SRM 10'");
  EXPECT_EQ(Ok(mzml::ReadRunChromatogram(*bytes, ById("SRM 12"))).intensities, (std::vector<double>{3, 4}));
  EXPECT_EQ(Refusal(mzml::ReadRunChromatogram(*bytes, AtPlace(13))), "it stores 12 chromatograms, so there is no #13");

  const std::string bare = mzml_test::WriteMzml(FiveSpectra());
  const auto bareBytes = mzml::RunBytes::FromMemory(bare);
  EXPECT_EQ(Refusal(mzml::ReadRunChromatogram(*bareBytes, ById("TIC"))),
            "it stores no chromatogram of the id 'TIC'; it stores no chromatograms at all");
  EXPECT_EQ(Refusal(mzml::ReadRunChromatogram(*bareBytes, AtPlace(1))),
            "it stores no chromatograms, so there is no #1");
}

TEST(RunSummary, TellsTheSpectraByLevelAndTheStoredChromatograms) {
  mzml_test::Run run = StoringFour();
  run.spectra[1].profile = true;
  mzml_test::Style gzip;
  gzip.gzip = true;
  const std::string text = WithoutScanTime(mzml_test::WriteMzml(run), "scan=2");
  const auto bytes = mzml::RunBytes::FromMemory(text);
  const runs::RunSummary summary = Ok(mzml::ReadRunSummary(*bytes));
  EXPECT_EQ(summary.runId, "run-1");
  EXPECT_EQ(summary.format, "mzML, indexed");
  ASSERT_EQ(summary.spectra.size(), 2u);
  const runs::SpectraSummary& ms1 = summary.spectra[0];
  EXPECT_EQ(ms1.what, "MS1");
  EXPECT_EQ(ms1.count, 5u);
  EXPECT_TRUE(ms1.timed);
  EXPECT_EQ(ms1.firstMinutes, 1);
  EXPECT_EQ(ms1.lastMinutes, 5);
  EXPECT_EQ(ms1.lowestMz, 100.25);
  EXPECT_EQ(ms1.highestMz, 612.125);
  EXPECT_EQ(ms1.profile, 1u);
  EXPECT_EQ(ms1.centroid, 4u);
  const runs::SpectraSummary& ms2 = summary.spectra[1];
  EXPECT_EQ(ms2.what, "MS2");
  EXPECT_EQ(ms2.count, 1u);
  EXPECT_EQ(ms2.firstMinutes, 3.5);
  EXPECT_EQ(ms2.lowestMz, 102.25);
  EXPECT_EQ(summary.untimedSpectra, 1u);
  ASSERT_EQ(summary.chromatograms.size(), 4u);
  const std::pair<const char*, const char*> kKinds[] = {{"TIC", "total ion current"},
                                                        {"SRM SIC Q1=445.3 Q3=112.1", "selected reaction monitoring"},
                                                        {"DAD1 A, Sig=254,4", "absorption"},
                                                        {"pump pressure", "pressure"}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(summary.chromatograms[i].id, kKinds[i].first);
    EXPECT_EQ(summary.chromatograms[i].kind, kKinds[i].second);
  }
  EXPECT_EQ(summary.chromatograms[1].points, 4u);
  const std::string zipped = mzml_test::WriteMzml(run, gzip);
  EXPECT_EQ(Ok(mzml::ReadRunSummary(*mzml::RunBytes::FromMemory(zipped))).format, "mzML, indexed, gzip-compressed");
}

}  // namespace

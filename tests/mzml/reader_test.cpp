// The mzML reader on runs written in every encoding: the stored and the
// summed chromatograms, the extracted-ion chromatogram and the spectrum
// nearest a time come back as written, and the index is followed only
// where it fits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <variant>

#include "mzml_writer.hpp"
#include "read_results.hpp"
#include "runs/mzml/reader/run_queries.hpp"

namespace {

namespace mzml = host::runs::mzml;
namespace runs = host::runs;
using mzml_test::ArrayStyle;
using mzml_test::Compression;
using mzml_test::Ok;
using mzml_test::Precision;
using mzml_test::TimeUnit;

// Five MS1 spectra a minute apart (the third an MS2 spectrum in between),
// with a stored total-ion and base-peak chromatogram.
mzml_test::Run SmallRun(bool storedChromatograms = true) {
  mzml_test::Run run;
  for (int i = 0; i < 5; ++i) {
    mzml_test::Spectrum s;
    // The scans stand at 1, 2, 3, 4 and 5 min. Ids count every spectrum written, so the MS2
    // spectrum below becomes scan=4, and the scans at 4 and 5 min are scan=5 and scan=6.
    s.scanMinutes = 1.0 + i;
    s.mz = {100.25 + i, 250.5, 612.125 + 0.5 * i};
    s.intensities = {1000.0 + 10 * i, 52.5 * (i + 1), 7.0};
    run.spectra.push_back(s);
    if (i == 2) {
      mzml_test::Spectrum ms2 = s;
      ms2.msLevel = 2;
      ms2.scanMinutes = 3.5;
      // Far above any MS1 intensity, so an MS2 spectrum wrongly taken into a sum or a base peak
      // cannot go unnoticed.
      ms2.intensities = {9e8, 9e8, 9e8};
      run.spectra.push_back(ms2);
    }
  }
  if (storedChromatograms) {
    // These points differ on purpose-built values from what the spectra give: three points instead
    // of five, and 10 at 1 min where the first spectrum sums to 1000 + 52.5 + 7 = 1059.5. A test
    // can so tell a stored chromatogram from a summed one.
    run.chromatograms.push_back({"TIC", mzml_test::ChromatogramKind::TotalIon, {1, 2, 3}, {10, 20, 15}});
    run.chromatograms.push_back({"BPC", mzml_test::ChromatogramKind::BasePeak, {1, 2, 3}, {5, 8, 6}});
  }
  return run;
}

// The margin is relative to the expected value but never smaller than for a value of 1: with 2e-4,
// an expected 1000 may be off by 0.2 and an expected 0 by 0.0002.
void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected, double relative,
                const std::string& what) {
  // Stops before the loop could index past the shorter vector. ASSERT leaves only this helper; the
  // calling test carries on.
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_NEAR(actual[i], expected[i], relative * std::max(1.0, std::fabs(expected[i]))) << what << " value " << i;
  }
}

// One way of writing the same run. The tests take their expected values from the run and the
// style, so a new row needs no expectations of its own.
struct Encoding {
  const char* name;
  mzml_test::Style style;
};

void PrintTo(const Encoding& e, std::ostream* os) { *os << e.name; }

mzml_test::Style Styled(ArrayStyle mz, ArrayStyle intensity, ArrayStyle time, bool indexed = true, bool gzip = false) {
  mzml_test::Style style;
  style.mz = mz;
  style.intensity = intensity;
  style.time = time;
  style.indexed = indexed;
  style.gzip = gzip;
  return style;
}

constexpr ArrayStyle k64{Precision::Float64, Compression::None};
constexpr ArrayStyle k32{Precision::Float32, Compression::None};
constexpr ArrayStyle k64Zlib{Precision::Float64, Compression::Zlib};
constexpr ArrayStyle k32Zlib{Precision::Float32, Compression::Zlib};

// Sets whichever units it is given, seconds or minutes. The tests expect the same minutes for each
// row, so the reader has to convert by the unit written in the file.
mzml_test::Style InSeconds(mzml_test::Style style, TimeUnit scans, TimeUnit arrays) {
  style.scanTimeUnit = scans;
  style.timeArrayUnit = arrays;
  return style;
}

// Changes only how the file is laid out, not its values, so the expectations stay those of the
// style passed in.
mzml_test::Style WithGroups(mzml_test::Style style) {
  style.paramGroups = true;
  style.base64Line = 76;
  return style;
}

// Linear is used for m/z and time arrays, Slof and Pic for intensities, each alone and with zlib
// on top. The last rows vary the container, the units and the layout instead of the numbers.
const Encoding kEncodings[] = {
    {"Plain64", Styled(k64, k64, k64)},
    {"Plain32", Styled(k32, k32, k32)},
    {"Zlib64", Styled(k64Zlib, k64Zlib, k64Zlib)},
    {"Zlib32", Styled(k32Zlib, k32Zlib, k32Zlib)},
    {"Mixed", Styled(k64Zlib, k32, k64)},
    {"Numpress", Styled({Precision::Float64, Compression::Linear}, {Precision::Float64, Compression::Slof},
                        {Precision::Float64, Compression::Linear})},
    {"NumpressPic", Styled({Precision::Float64, Compression::Linear}, {Precision::Float64, Compression::Pic},
                           {Precision::Float64, Compression::Linear})},
    {"NumpressZlib", Styled({Precision::Float64, Compression::LinearZlib}, {Precision::Float64, Compression::SlofZlib},
                            {Precision::Float64, Compression::LinearZlib})},
    {"NumpressPicZlib", Styled({Precision::Float64, Compression::LinearZlib},
                               {Precision::Float64, Compression::PicZlib}, k32Zlib)},
    {"NotIndexed", Styled(k64Zlib, k32Zlib, k64, false)},
    {"Gzip", Styled(k64Zlib, k32Zlib, k64, true, true)},
    {"GzipNotIndexed", Styled(k64, k32, k64, false, true)},
    {"SecondsEverywhere", InSeconds(Styled(k64, k32, k64), TimeUnit::Seconds, TimeUnit::Seconds)},
    {"MinutesEverywhere", InSeconds(Styled(k64, k32, k64), TimeUnit::Minutes, TimeUnit::Minutes)},
    {"ParamGroupsAndLines", WithGroups(Styled(k64Zlib, k32, k64))},
};

class EncodingTest : public ::testing::TestWithParam<Encoding> {};

// Slof keeps about four significant digits; pic rounds to whole numbers.
double Tolerance(const ArrayStyle& style) {
  if (style.compression == Compression::Slof || style.compression == Compression::SlofZlib) return 2e-4;
  if (style.compression == Compression::Pic || style.compression == Compression::PicZlib) return 0.5;
  // The encodings that reach this line are compared with values already passed through AsStored,
  // so the rounding of 32-bit floats is in the expectation and needs no margin here.
  return 1e-9;
}

TEST_P(EncodingTest, StoredChromatogramsComeBackAsWritten) {
  const auto& style = GetParam().style;
  const mzml_test::Run run = SmallRun();
  const std::string file = mzml_test::WriteMzml(run, style);
  const auto bytes = mzml::RunBytes::FromMemory(file);
  const runs::RunTrace tic = Ok(mzml::ReadRunChromatogram(*bytes, runs::ChromatogramChoice::TotalIon()));
  EXPECT_TRUE(tic.stored);
  EXPECT_EQ(tic.runId, "run-1");
  // No notes means that the index, where there is one, was followed without complaint. A fallback
  // to reading in order would leave a note.
  EXPECT_EQ(tic.notes, std::vector<std::string>{});
  // The times get a fixed margin of their own, since the time array can be encoded differently
  // from the intensities that Tolerance judges.
  ExpectNear(tic.minutes, {1, 2, 3}, 1e-6, "TIC times");
  ExpectNear(tic.intensities, mzml_test::AsStored({10, 20, 15}, style.intensity), Tolerance(style.intensity), "TIC");
  const runs::RunTrace bpc = Ok(mzml::ReadRunChromatogram(*bytes, runs::ChromatogramChoice::BasePeak()));
  ExpectNear(bpc.intensities, mzml_test::AsStored({5, 8, 6}, style.intensity), Tolerance(style.intensity), "BPC");
}

TEST_P(EncodingTest, ChromatogramsSummedFromTheMs1Spectra) {
  const auto& style = GetParam().style;
  // With nothing stored, the reader has to build both chromatograms from the spectra, which
  // `stored` being false confirms.
  const mzml_test::Run run = SmallRun(false);
  const std::string file = mzml_test::WriteMzml(run, style);
  const auto bytes = mzml::RunBytes::FromMemory(file);
  const runs::RunTrace tic = Ok(mzml::ReadRunChromatogram(*bytes, runs::ChromatogramChoice::TotalIon()));
  EXPECT_FALSE(tic.stored);
  // Five points and none at 3.5 min: the MS2 spectrum adds no point.
  ExpectNear(tic.minutes, {1, 2, 3, 4, 5}, 1e-9, "TIC times");
  std::vector<double> sums, largest;
  for (const auto& s : run.spectra) {
    if (s.msLevel != 1) continue;
    double sum = 0, top = 0;
    // Rounding comes before summing, because the reader can only add up the values as the file
    // holds them. Summing first and rounding after could differ in the last digits.
    for (const double v : mzml_test::AsStored(s.intensities, style.intensity)) {
      sum += v;
      top = std::max(top, v);
    }
    sums.push_back(sum);
    largest.push_back(top);
  }
  ExpectNear(tic.intensities, sums, Tolerance(style.intensity), "summed TIC");
  const runs::RunTrace bpc = Ok(mzml::ReadRunChromatogram(*bytes, runs::ChromatogramChoice::BasePeak()));
  ExpectNear(bpc.intensities, largest, Tolerance(style.intensity), "BPC");
  // m/z 250.5 stands in every spectrum; nothing else lies within 0.01 of it.
  const runs::RunTrace xic = Ok(mzml::ReadIonChromatogram(*bytes, 250.5, 0.01));
  // The middle peak of scan i is 52.5 * (i + 1), so the values run from 52.5 to 52.5 * 5 = 262.5.
  ExpectNear(xic.intensities, mzml_test::AsStored({52.5, 105, 157.5, 210, 262.5}, style.intensity),
             Tolerance(style.intensity), "XIC");
}

TEST_P(EncodingTest, TheSpectrumNearestATime) {
  const auto& style = GetParam().style;
  const mzml_test::Run run = SmallRun();
  const std::string file = mzml_test::WriteMzml(run, style);
  const auto bytes = mzml::RunBytes::FromMemory(file);
  // 3.4 min is nearer the MS2 spectrum at 3.5, which is not taken.
  const runs::RunSpectrum spectrum = Ok(mzml::ReadSpectrumNear(*bytes, 3.4));
  // Among the MS1 spectra, 3.0 is 0.4 min away and 4.0 is 0.6 min away, so scan=3 wins.
  EXPECT_EQ(spectrum.spectrumId, "scan=3");
  EXPECT_NEAR(spectrum.scanMinutes, 3.0, 1e-9);
  EXPECT_EQ(spectrum.form, runs::SpectrumForm::Centroid);
  // `run.spectra[2]` is scan=3, as ids count from 1 and the vector from 0. The MS2 spectrum after
  // it has the same m/z values, so the intensities below are what tell the two apart.
  ExpectNear(spectrum.mz, mzml_test::AsStored(run.spectra[2].mz, style.mz), 1e-6, "m/z");
  ExpectNear(spectrum.intensities, mzml_test::AsStored(run.spectra[2].intensities, style.intensity),
             Tolerance(style.intensity), "intensities");
  EXPECT_EQ(spectrum.notes, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Encodings, EncodingTest, ::testing::ValuesIn(kEncodings),
                         [](const auto& param) { return std::string(param.param.name); });

// `text` with the first `from` after `marker` replaced by `to`.
std::string Spoil(std::string text, const std::string& marker, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from, text.find(marker));
  if (at == std::string::npos) ADD_FAILURE() << "no " << from << " after " << marker;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The index's offset of `id` replaced by `offset`.
std::string MoveOffset(std::string text, const std::string& id, const std::string& offset) {
  const std::string entry = "<offset idRef=\"" + id + "\">";
  // The position just past the entry's opening tag, where the digits begin; they run up to the
  // next '<'.
  const std::size_t at = text.find(entry) + entry.size();
  // The new number may be longer or shorter than the old one. The index stands after the spectra
  // and chromatograms it points to, so no target moves.
  return text.replace(at, text.find('<', at) - at, offset);
}

// A stored chromatogram and a spectrum are read from where they begin,
// without reading the other spectra's arrays, indexed or not: a spectrum
// spoilt after its header is never met. A gzip-compressed run is read in
// order, and meets it.
TEST(RunOutline, ElementsAreReadFromWhereTheyBegin) {
  for (const bool indexed : {true, false}) {
    mzml_test::Style style;
    style.indexed = indexed;
    // The damaged tag has the same length as the right one, so every offset in the index still
    // fits and only a parser that reads through scan=2 meets the mismatch.
    const std::string file = Spoil(mzml_test::WriteMzml(SmallRun(), style), "id=\"scan=2\"", "</binaryDataArrayList>",
                                   "</binaryDataArrayLisX>");
    const auto bytes = mzml::RunBytes::FromMemory(file);
    EXPECT_TRUE(Ok(mzml::ReadRunChromatogram(*bytes, runs::ChromatogramChoice::TotalIon())).stored) << indexed;
    // 4.2 min is nearest the scan at 4 min, which is scan=5 and comes after the damaged one. Its
    // header times must be known without parsing scan=2 to its end.
    EXPECT_EQ(Ok(mzml::ReadSpectrumNear(*bytes, 4.2)).spectrumId, "scan=5") << indexed;
  }
  // The text is damaged before it is compressed, so the gzip data itself is intact and the refusal
  // comes from the XML inside it.
  const std::string gzip = mzml_test::Gzipped(
      Spoil(mzml_test::WriteMzml(SmallRun()), "id=\"scan=2\"", "</binaryDataArrayList>", "</binaryDataArrayLisX>"));
  const auto inOrder = mzml::RunBytes::FromMemory(gzip);
  EXPECT_TRUE(
      std::holds_alternative<std::string>(mzml::ReadRunChromatogram(*inOrder, runs::ChromatogramChoice::TotalIon())));
}

// `spoil` receives the finished file and returns it with a wrong index, leaving the spectra and
// chromatograms alone. `note` must match the reader's note in full.
struct WrongIndex {
  const char* name;
  std::function<std::string(std::string)> spoil;
  const char* note;
};

void PrintTo(const WrongIndex& w, std::ostream* os) { *os << w.name; }

const WrongIndex kWrongIndexes[] = {
    {"SpectrumOffsetElsewhere", [](std::string t) { return MoveOffset(t, "scan=2", "1000"); },
     "its index does not fit the document (the offset of spectrum 'scan=2' points elsewhere), so it was read in order"},
    {"SpectrumOffsetPastTheEnd", [](std::string t) { return MoveOffset(t, "scan=2", "99999999"); },
     "its index does not fit the document (the offset of spectrum 'scan=2' points elsewhere), so it was read in order"},
    {"OffsetOfAnother",
     [](std::string t) {
       // Copies the offset of scan=3 into the entry of scan=2. It points at a real spectrum, so
       // the reason expected is the shared offset.
       const std::string entry = "<offset idRef=\"scan=3\">";
       const std::size_t at = t.find(entry) + entry.size();
       return MoveOffset(t, "scan=2", t.substr(at, t.find('<', at) - at));
     },
     "its index gives spectrum 'scan=2' and spectrum 'scan=3' the same offset, so it was read in order"},
    {"ASpectrumLeftOut",
     [](std::string t) {
       const std::size_t at = t.find("<offset idRef=\"scan=4\">");
       // Removes the entry with its line break. scan=4 is the MS2 spectrum, so the count of 6 that
       // the index is held against takes in spectra of every level.
       return t.erase(at, t.find('\n', at) + 1 - at);
     },
     "its index lists 5 spectra where the document has 6, so it was read in order"},
    {"NoIndexListOffset",
     [](std::string t) {
       const std::size_t at = t.find("<indexListOffset>");
       return t.erase(at, t.find('\n', at) + 1 - at);
     },
     "its index cannot be read (its indexListOffset is missing), so it was read in order"},
    {"IndexListOffsetElsewhere",
     [](std::string t) {
       // 17 is the length of `<indexListOffset>`, which puts `at` on the first digit.
       const std::size_t at = t.find("<indexListOffset>") + 17;
       return t.replace(at, t.find('<', at) - at, "40");
     },
     "its index cannot be read (its indexListOffset does not point at its indexList), so it was read in order"},
};

class WrongIndexTest : public ::testing::TestWithParam<WrongIndex> {};

// A wrong index costs a note, not the read: the right spectrum still comes back.
TEST_P(WrongIndexTest, IsNotTrustedAndTheRunIsReadInOrder) {
  const std::string file = GetParam().spoil(mzml_test::WriteMzml(SmallRun()));
  const auto bytes = mzml::RunBytes::FromMemory(file);
  // 2.2 min is 0.2 from scan=2 and 0.8 from scan=3. Several rows spoil the entry of scan=2, so
  // following its offset blindly would not give this spectrum.
  const runs::RunSpectrum spectrum = Ok(mzml::ReadSpectrumNear(*bytes, 2.2));
  EXPECT_EQ(spectrum.spectrumId, "scan=2");
  EXPECT_EQ(spectrum.notes, std::vector<std::string>{GetParam().note});
  EXPECT_TRUE(Ok(mzml::ReadRunChromatogram(*bytes, runs::ChromatogramChoice::TotalIon())).stored);
}

INSTANTIATE_TEST_SUITE_P(Runs, WrongIndexTest, ::testing::ValuesIn(kWrongIndexes),
                         [](const auto& param) { return std::string(param.param.name); });

// A chromatogram's offset that points elsewhere is not followed either.
TEST(RunIndex, AChromatogramOffsetElsewhereIsReadInOrder) {
  // Only the TIC entry is changed; the entries of the spectra still fit. One wrong chromatogram
  // offset is enough for the note.
  const std::string file = MoveOffset(mzml_test::WriteMzml(SmallRun()), "TIC", "2000");
  const auto bytes = mzml::RunBytes::FromMemory(file);
  const runs::RunTrace tic = Ok(mzml::ReadRunChromatogram(*bytes, runs::ChromatogramChoice::TotalIon()));
  EXPECT_TRUE(tic.stored);
  // Compared exactly, since 10, 20 and 15 have no rounding error in a 32-bit or a 64-bit float.
  EXPECT_EQ(tic.intensities, (std::vector<double>{10, 20, 15}));
  EXPECT_EQ(tic.notes, std::vector<std::string>{"its index does not fit the document (the offset of chromatogram "
                                                "'TIC' points elsewhere), so it was read in order"});
}

// Halfway between two scans, the earlier spectrum is taken; past the last
// MS1 spectrum's time (the MS2 spectrum at 3.5 is not one) is refused.
TEST(SpectrumNear, TheEarlierOnATie) {
  for (const bool indexed : {true, false}) {
    mzml_test::Style style;
    style.indexed = indexed;
    const std::string file = mzml_test::WriteMzml(SmallRun(), style);
    const auto bytes = mzml::RunBytes::FromMemory(file);
    // 1.5 is 0.5 min from both scan=1 and scan=2. The next line moves just past the midpoint,
    // where the later scan must win, so the tie rule cannot be hiding a bias towards the earlier
    // one.
    EXPECT_EQ(Ok(mzml::ReadSpectrumNear(*bytes, 1.5)).spectrumId, "scan=1") << indexed;
    EXPECT_EQ(Ok(mzml::ReadSpectrumNear(*bytes, 1.5000001)).spectrumId, "scan=2") << indexed;
    // The end of the range belongs to the run: exactly 5 min is accepted and gives the last
    // spectrum.
    EXPECT_EQ(Ok(mzml::ReadSpectrumNear(*bytes, 5)).spectrumId, "scan=6") << indexed;
    // std::get throws if a spectrum came back instead of a reason, which also fails the test.
    EXPECT_EQ(std::get<std::string>(mzml::ReadSpectrumNear(*bytes, 0.99)),
              "rt 0.99 min lies outside the run: its MS1 spectra run from 1 to 5 min");
  }
}

}  // namespace

// Faulty runs: each is refused with one reason that names the element
// where there is one, never read in part. The faults are made by spoiling
// what the fixture writer wrote.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>

#include "mzml_writer.hpp"
#include "runs/mzml/reader/run_queries.hpp"

namespace {

namespace mzml = host::runs::mzml;
namespace runs = host::runs;
using mzml_test::Compression;
using mzml_test::Precision;

// Runs a table of bad mzML texts through one parameterised test, which expects a refusal with an
// exact message for each. A row holds a function that builds the text, the kind of read to try and
// the reason expected. Rows either give the text by hand or start from the five-spectrum run built
// here, written out and then altered or cut. The test wraps the text as run bytes, makes the read
// the row asks for and compares the string in the result with the row's reason. Positions, lengths
// and limits quoted in the reasons follow from this run's values and the writer's layout, so a
// change to either moves them.
mzml_test::Run FiveSpectra() {
  mzml_test::Run run;
  for (int i = 0; i < 5; ++i) {
    mzml_test::Spectrum s;
    s.scanMinutes = 1.0 + i;
    // The first m/z rises by 1 and the last by 0.5 per spectrum, so the run spans 100.25 to
    // 612.125 + 0.5 * 4 = 614.125. 250.5 stays put, which gives the ion chromatogram a peak to
    // find in each spectrum.
    s.mz = {100.25 + i, 250.5, 612.125 + 0.5 * i};
    s.intensities = {1000.0, 52.5, 7.0};
    run.spectra.push_back(s);
  }
  return run;
}

// `text` with the first `from` after `marker` replaced by `to`.
std::string Spoil(std::string text, const std::string& marker, const std::string& from, const std::string& to) {
  // An empty marker is found at 0, so the search then covers the whole text. A marker that is
  // absent gives npos, from which nothing can be found, so both kinds of miss end in the failure
  // below.
  const std::size_t at = text.find(from, text.find(marker));
  // ADD_FAILURE marks the running test as failed but goes on, so a row whose pattern no longer
  // matches the writer's output shows up here as well as in the comparison of reasons.
  if (at == std::string::npos) ADD_FAILURE() << "no " << from << " after " << marker;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

std::string Written(mzml_test::Style style = {}) { return mzml_test::WriteMzml(FiveSpectra(), style); }

mzml_test::Style Zlib() {
  mzml_test::Style style;
  // Only the intensity array is compressed, so after a spectrum's start the first binary text with
  // a zlib beginning is the intensity array, not the m/z array written before it.
  style.intensity = {Precision::Float64, Compression::Zlib};
  return style;
}

// The five spectra, the second at `minutes`.
std::string ScanAt(const std::string& minutes) {
  mzml_test::Run run = FiveSpectra();
  // The caller later searches for the same digits as `value="2.5"`, so `minutes` must be a number
  // the writer prints back unchanged. It should also lie between 1 and 3, the neighbouring scans,
  // to keep the times in order.
  run.spectra[1].scanMinutes = std::stod(minutes);
  return mzml_test::WriteMzml(run);
}

// Picks the read that has to meet the fault. In the table, faults of the m/z array go through Xic,
// which selects by m/z, and faults of the intensity array through Tic.
enum class Ask { Tic, Xic, Spectrum };

// `file` is a function rather than a finished string, so the text is built while its own test runs
// and a failure inside Spoil is charged to that test. `name` becomes part of the test's name:
// letters and digits only, and unique in the table.
struct Fault {
  const char* name;
  std::function<std::string()> file;
  Ask ask;
  const char* reason;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of a dump
// of its bytes.
void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

// The closing quote keeps longer ids such as scan=20 from matching. The index writes `idRef=`
// instead of `id=`, so its entries do not match either.
const std::string kScan2 = "id=\"scan=2\"";

const Fault kFaults[] = {
    {"Empty", [] { return std::string(); }, Ask::Tic, "it is not an mzML file: it is empty"},
    {"CsvTable", [] { return std::string("rt_min,area,abundance\n1,2,3\n"); }, Ask::Tic,
     "it is not an mzML file: it is not XML (syntax error at line 1, column 1)"},
    {"OtherRoot", [] { return std::string("<?xml version=\"1.0\"?>\n<html><body/></html>\n"); }, Ask::Tic,
     "it is not an mzML file: its root element is 'html', not mzML or indexedmzML"},
    {"Draft", [] { return Spoil(Written(), "<mzML", "version=\"1.1.0\"", "version=\"0.99.1\""); }, Ask::Tic,
     "it is mzML 0.99.1, a draft older than mzML 1.0, which this reader does not read"},
    {"DraftNamespace",
     [] {
       // The version attribute still says 1.1.0, so the 0.99.10 in the reason can only come from
       // the namespace.
       return Spoil(Written(), "<mzML", "http://psi.hupo.org/ms/mzml",
                    "http://psi.hupo.org/schema_revision/mzML_0.99.10");
     },
     Ask::Tic, "it is mzML 0.99.10, a draft older than mzML 1.0, which this reader does not read"},
    {"DocumentType", [] { return Spoil(Written(), "<?xml", "?>\n", "?>\n<!DOCTYPE mzML>\n"); }, Ask::Tic,
     "it has a document type declaration, which mzML does not use"},
    {"DocumentTypeWithAnEntity",
     [] {
       // The inner call declares the entity and the outer one uses it as the run's id. The reason
       // is the same as without an entity: the declaration itself is refused.
       return Spoil(Spoil(Written(), "<?xml", "?>\n", "?>\n<!DOCTYPE mzML [<!ENTITY id \"run-1\">]>\n"), "<run",
                    "id=\"run-1\"", "id=\"&id;\"");
     },
     Ask::Tic, "it has a document type declaration, which mzML does not use"},
    {"CutOffInASpectrum",
     [] {
       const std::string text = Written();
       // `<binary>` takes 8 of the 20 characters kept, which leaves 12 of the 32 base64 characters
       // that three 64-bit values need. The text thus stops inside the array.
       return text.substr(0, text.find("<binary>", text.find(kScan2)) + 20);
     },
     Ask::Tic, "the file ends early: it is cut off inside spectrum 'scan=2'"},
    {"CutOffGzip",
     [] {
       mzml_test::Style style;
       style.gzip = true;
       const std::string text = Written(style);
       // The cut falls in the compressed bytes, not in the XML, so the reason speaks of the gzip
       // data and names no spectrum.
       return text.substr(0, text.size() / 2);
     },
     Ask::Tic, "its gzip data ends early (the file is cut off)"},
    {"NotWellFormed", [] { return Spoil(Written(), kScan2, "</scanList>", "</scanlist>"); }, Ask::Tic,
     "it is not well-formed XML: mismatched tag at line 21, column 248, inside spectrum 'scan=2'"},
    {"BadBase64", [] { return Spoil(Written(), kScan2, "<binary>AAAA", "<binary>AA*A"); }, Ask::Xic,
     "spectrum 'scan=2': the m/z array is not base64: it has '*' at position 3 of its text"},
    {"Base64OfNoLength", [] { return Spoil(Written(), kScan2, "</binary>", "A</binary>"); }, Ask::Xic,
     "spectrum 'scan=2': the m/z array is not base64: no base64 text is 33 characters long"},
    {"LengthDisagrees",
     [] { return Spoil(Written(), "", kScan2 + " defaultArrayLength=\"3\"", kScan2 + " defaultArrayLength=\"4\""); },
     Ask::Tic, "spectrum 'scan=2': the intensity array holds 3 values where defaultArrayLength is 4"},
    {"LengthNotANumber",
     [] { return Spoil(Written(), "", kScan2 + " defaultArrayLength=\"3\"", kScan2 + " defaultArrayLength=\"3x\""); },
     Ask::Tic, "spectrum 'scan=2': its defaultArrayLength '3x' is not a whole number"},
    {"LengthTooLarge",
     [] {
       // The pattern already starts with the spectrum's id, so the marker can be empty. The value
       // is a proper whole number, and the limit is reported rather than the mismatch with the
       // three values stored.
       return Spoil(Written(), "", kScan2 + " defaultArrayLength=\"3\"", kScan2 + " defaultArrayLength=\"99999999999\"");
     },
     Ask::Tic,
     "spectrum 'scan=2': its defaultArrayLength 99999999999 is more than the 16777216 values this reader takes"},
    {"UnknownCompression",
     [] {
       return Spoil(Written(), kScan2, "accession=\"MS:1000576\" name=\"no compression\"",
                    "accession=\"MS:1003780\" name=\"zstd compression\"");
     },
     Ask::Xic,
     "spectrum 'scan=2': the m/z array uses MS:1003780 (zstd compression), a compression this reader does not read"},
    {"CompressionNewerThanTheReader",
     [] {
       // The reason repeats the accession and name from the file, so a term the reader cannot
       // decode must still be reported as a compression. The next row swaps in a term that is no
       // compression and expects a different reason.
       return Spoil(Written(), kScan2, "accession=\"MS:1000576\" name=\"no compression\"",
                    "accession=\"MS:1009999\" name=\"quantum compression\"");
     },
     Ask::Xic,
     "spectrum 'scan=2': the m/z array uses MS:1009999 (quantum compression), a compression this reader does not read"},
    {"NoCompressionNamed",
     [] {
       return Spoil(Written(), kScan2, "accession=\"MS:1000576\" name=\"no compression\"",
                    "accession=\"MS:1000007\" name=\"inlet type\"");
     },
     Ask::Xic, "spectrum 'scan=2': the m/z array names no compression (not even \"no compression\")"},
    {"IntegerValues",
     [] {
       // A 64-bit integer is as wide as a 64-bit float, so the array's length still agrees with
       // defaultArrayLength and only the type term tells them apart.
       return Spoil(Written(), kScan2, "accession=\"MS:1000523\" name=\"64-bit float\"",
                    "accession=\"MS:1000522\" name=\"64-bit integer\"");
     },
     Ask::Xic,
     "spectrum 'scan=2': the m/z array holds MS:1000522 (64-bit integer) values; only 32- and 64-bit floats are read"},
    {"DamagedZlib", [] { return Spoil(Written(Zlib()), kScan2, "<binary>eJ", "<binary>eX"); }, Ask::Tic,
     "spectrum 'scan=2': the intensity array has damaged zlib data (incorrect header check)"},
    {"NoScanTime", [] { return Spoil(Written(), kScan2, "accession=\"MS:1000016\"", "accession=\"MS:1000017\""); },
     Ask::Tic, "spectrum 'scan=2': it has no scan start time"},
    // NaN would pass every comparison of times; a run of them is no
    // chromatogram. Of the length written, so the index still fits.
    {"ScanTimeNotANumber", [] { return Spoil(ScanAt("2.5"), kScan2, "value=\"2.5\"", "value=\"nan\""); }, Ask::Tic,
     "spectrum 'scan=2': its scan start time 'nan' is not a finite number"},
    {"ScanTimeInfinite", [] { return Spoil(ScanAt("2.25"), kScan2, "value=\"2.25\"", "value=\"-inf\""); },
     Ask::Spectrum, "spectrum 'scan=2': its scan start time '-inf' is not a finite number"},
    {"IntensitiesSumPastTheLargestNumber",
     [] {
       mzml_test::Run run = FiveSpectra();
       // Each value is finite, but 1.7e308 + 1.7e308 = 3.4e308 exceeds the largest double and
       // becomes infinite. The 64-bit style below is needed because a 32-bit float ends near
       // 3.4e38.
       run.spectra[1].intensities = {1.7e308, 1.7e308, 7.0};
       mzml_test::Style style;
       style.intensity = {Precision::Float64, Compression::None};
       return mzml_test::WriteMzml(run, style);
     },
     Ask::Tic, "spectrum 'scan=2': its intensities sum past the largest number (1.8e308)"},
    {"ScanTimeInHours",
     [] { return Spoil(Written(), kScan2, "unitAccession=\"UO:0000031\"", "unitAccession=\"UO:0000032\""); },
     Ask::Spectrum, "spectrum 'scan=2': its scan start time is in 'UO:0000032', not in seconds or minutes"},
    {"ScanTimeGoesBack", [] { return Spoil(Written(), "id=\"scan=3\"", "value=\"3\"", "value=\"1.5\""); }, Ask::Tic,
     "spectrum 'scan=3': its time 1.5 min comes before the one before it (2 min)"},
    {"UndefinedGroup",
     [] { return Spoil(Written(), kScan2, "<cvParam", "<referenceableParamGroupRef ref=\"nowhere\"/><cvParam"); },
     Ask::Tic, "spectrum 'scan=2': it refers to the parameter group 'nowhere', which the file does not define"},
    {"NoIntensityArray",
     [] { return Spoil(Written(), kScan2, "accession=\"MS:1000515\"", "accession=\"MS:1000516\""); }, Ask::Tic,
     "spectrum 'scan=2': it has no intensity array"},
    {"NoMs1Spectra",
     [] {
       std::string text = Written();
       // Each pass turns one level 1 into a 2, which no longer matches, so the loop ends once none
       // is left. The pattern and its replacement are both 25 characters, so the offsets in the
       // index still hold.
       for (std::size_t at; (at = text.find("name=\"ms level\" value=\"1\"")) != std::string::npos;) {
         text.replace(at, 25, "name=\"ms level\" value=\"2\"");
       }
       return text;
     },
     Ask::Tic, "it has no MS1 spectra and stores no total-ion chromatogram"},
    {"MzOutsideEverySpectrum", [] { return Written(); }, Ask::Spectrum,
     "rt 50 min lies outside the run: its MS1 spectra run from 1 to 5 min"},
};

class FaultTest : public ::testing::TestWithParam<Fault> {};

TEST_P(FaultTest, IsRefusedWithItsReason) {
  const Fault& fault = GetParam();
  const std::string file = fault.file();
  // `file` is declared before `bytes` and so outlives it.
  const auto bytes = mzml::RunBytes::FromMemory(file);
  std::string reason;
  switch (fault.ask) {
    case Ask::Tic: {
      auto r = mzml::ReadRunChromatogram(*bytes, runs::TraceKind::TotalIon);
      // std::get throws when the variant holds the other alternative, so the check must come
      // first; ASSERT leaves the test before the get is reached.
      ASSERT_TRUE(std::holds_alternative<std::string>(r)) << "read without an error";
      reason = std::get<std::string>(r);
      break;
    }
    case Ask::Xic: {
      auto r = mzml::ReadIonChromatogram(*bytes, 250.5, 0.01);
      ASSERT_TRUE(std::holds_alternative<std::string>(r)) << "read without an error";
      reason = std::get<std::string>(r);
      break;
    }
    case Ask::Spectrum: {
      // 50 min lies past the last scan at 5 min, so even an unspoilt run is refused. A row with a
      // bad scan time must therefore report that time ahead of the range.
      auto r = mzml::ReadSpectrumNear(*bytes, 50);
      ASSERT_TRUE(std::holds_alternative<std::string>(r)) << "read without an error";
      reason = std::get<std::string>(r);
      break;
    }
  }
  EXPECT_EQ(reason, fault.reason);
}

INSTANTIATE_TEST_SUITE_P(Runs, FaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& param) { return std::string(param.param.name); });

// An m/z window that meets no spectrum is no chromatogram of zeros.
TEST(IonChromatogram, AnMzOutsideEverySpectrumIsRefused) {
  const std::string file = Written();
  const auto bytes = mzml::RunBytes::FromMemory(file);
  auto r = mzml::ReadIonChromatogram(*bytes, 2000, 0.01);
  ASSERT_TRUE(std::holds_alternative<std::string>(r));
  EXPECT_EQ(std::get<std::string>(r),
            "m/z 2000 \u00B1 0.01 lies outside every MS1 spectrum (their m/z runs from 100.25 to 614.125)");
}

}  // namespace

// Hostile runs: files of a few bytes that declare huge arrays, tokens and
// texts of hundreds of megabytes, parameter groups referred to thousands of
// times, elements nested millions deep, document type declarations. Each is
// made here by a few lines of a generator and read in a child process of its
// own whose memory and time are watched: it is refused with a reason that
// names the spectrum or the element, within 100 MB, and long before the
// time ceiling, which only catches a read gone quadratic.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <functional>
#include <string>
#include <variant>

#include "bounded_child.hpp"
#include "mzml_writer.hpp"
#include "runs/mzml/reader/document_reader.hpp"
#include "runs/mzml/reader/run_index.hpp"
#include "runs/mzml/reader/run_queries.hpp"

namespace {

namespace mzml = host::runs::mzml;
namespace runs = host::runs;
using test_support::ChildRun;

constexpr long kCeilingKiB = 100 * 1024;
constexpr double kCeilingSeconds = 60;

// --- The generator's pieces ----------------------------------------------

std::string Param(const std::string& accession, const std::string& name, const std::string& value = "",
                  const std::string& unit = "") {
  return "<cvParam cvRef=\"MS\" accession=\"" + accession + "\" name=\"" + name + "\" value=\"" + value + "\"" +
         (unit.empty() ? "" : " unitAccession=\"" + unit + "\"") + "/>";
}

const std::string kMz = Param("MS:1000514", "m/z array");
const std::string kIntensity = Param("MS:1000515", "intensity array");
const std::string k64 = Param("MS:1000523", "64-bit float");
const std::string kPlain = Param("MS:1000576", "no compression");
const std::string kZlib = Param("MS:1000574", "zlib compression");
const std::string kLinearZlib =
    Param("MS:1002746", "MS-Numpress linear prediction compression followed by zlib compression");

std::string Doubles(const std::vector<double>& values) {
  std::string bytes(values.size() * 8, '\0');
  std::memcpy(bytes.data(), values.data(), bytes.size());
  return mzml_test::Base64(bytes);
}

std::string Array(const std::string& params, const std::string& text, const std::string& attributes = "") {
  return "<binaryDataArray" + attributes + ">" + params + "<binary>" + text + "</binary></binaryDataArray>\n";
}

// Plain 64-bit m/z and intensity arrays of these values.
std::string Arrays(const std::vector<double>& mz, const std::vector<double>& intensities) {
  return "<binaryDataArrayList count=\"2\">\n" + Array(k64 + kPlain + kMz, Doubles(mz)) +
         Array(k64 + kPlain + kIntensity, Doubles(intensities)) + "</binaryDataArrayList>\n";
}

// A spectrum of MS level 1 at `minutes`, with `inner` after its scan list.
std::string Spectrum(const std::string& id, std::size_t length, const std::string& inner,
                     const std::string& minutes = "1", const std::string& params = "") {
  return "<spectrum index=\"0\" id=\"" + id + "\" defaultArrayLength=\"" + std::to_string(length) + "\">\n" +
         Param("MS:1000511", "ms level", "1") + params + "\n<scanList count=\"1\"><scan>" +
         Param("MS:1000016", "scan start time", minutes, "UO:0000031") + "</scan></scanList>\n" + inner +
         "</spectrum>\n";
}

// A run of these spectra, `head` between <mzML> and <run>.
std::string RunOf(const std::string& spectra, const std::string& head = "") {
  return "<?xml version=\"1.0\"?>\n<mzML xmlns=\"http://psi.hupo.org/ms/mzml\" version=\"1.1.0\">\n" + head +
         "<run id=\"probe\">\n<spectrumList count=\"1\">\n" + spectra + "</spectrumList>\n</run>\n</mzML>\n";
}

// Base64 of `count` zero bytes, zlib-compressed, made a piece at a time.
std::string ZlibZeros(std::size_t count) {
  z_stream z{};
  deflateInit(&z, Z_BEST_COMPRESSION);
  const std::string zeros(1 << 20, '\0');
  std::string packed;
  char out[1 << 16];
  for (std::size_t left = count; true;) {
    const std::size_t piece = std::min(left, zeros.size());
    left -= piece;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
    z.avail_in = static_cast<uInt>(piece);
    const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    int status = Z_OK;
    do {
      z.next_out = reinterpret_cast<Bytef*>(out);
      z.avail_out = sizeof out;
      status = deflate(&z, flush);
      packed.append(out, sizeof out - z.avail_out);
    } while (z.avail_out == 0);
    if (status == Z_STREAM_END) break;
  }
  deflateEnd(&z);
  return mzml_test::Base64(packed);
}

// `before`, `repeated` `times` over and `after`, gzip-compressed a piece at a time.
std::string Gzip(const std::string& before, const std::string& repeated, std::size_t times, const std::string& after) {
  z_stream z{};
  deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string packed;
  char out[1 << 16];
  const auto put = [&](const std::string& text, int flush) {
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    do {
      z.next_out = reinterpret_cast<Bytef*>(out);
      z.avail_out = sizeof out;
      deflate(&z, flush);
      packed.append(out, sizeof out - z.avail_out);
    } while (z.avail_out == 0);
  };
  put(before, Z_NO_FLUSH);
  for (std::size_t i = 0; i < times; ++i) put(repeated, Z_NO_FLUSH);
  put(after, Z_FINISH);
  deflateEnd(&z);
  return packed;
}

std::string Repeated(const std::string& piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// --- Reading them ----------------------------------------------------------

enum class Ask { Tic, Xic, Spectrum };

// What the reader answers: the refusal, or "read" and what it read.
std::string Answer(const std::string& file, Ask ask) {
  const auto bytes = mzml::RunBytes::FromMemory(file);
  switch (ask) {
    case Ask::Tic: {
      auto r = mzml::ReadRunChromatogram(*bytes, runs::ChromatogramChoice::TotalIon());
      if (auto* reason = std::get_if<std::string>(&r)) return *reason;
      return "read " + std::to_string(std::get<runs::RunTrace>(r).minutes.size()) + " points";
    }
    case Ask::Xic: {
      auto r = mzml::ReadIonChromatogram(*bytes, 100, 0.5);
      if (auto* reason = std::get_if<std::string>(&r)) return *reason;
      return "read " + std::to_string(std::get<runs::RunTrace>(r).minutes.size()) + " points";
    }
    case Ask::Spectrum: {
      auto r = mzml::ReadSpectrumNear(*bytes, 1);
      if (auto* reason = std::get_if<std::string>(&r)) return *reason;
      return "read " + std::to_string(std::get<runs::RunSpectrum>(r).mz.size()) + " peaks";
    }
  }
  return {};
}

struct Probe {
  const char* name;
  std::function<std::string()> file;
  Ask ask;
  const char* answer;
};

void PrintTo(const Probe& p, std::ostream* os) { *os << p.name; }

class HostileRun : public ::testing::TestWithParam<Probe> {};

TEST_P(HostileRun, IsRefusedWithinItsBounds) {
  const Probe& probe = GetParam();
  const std::string file = probe.file();
  const ChildRun run = test_support::RunBounded([&] { return Answer(file, probe.ask); }, kCeilingKiB, kCeilingSeconds);
  ASSERT_EQ(run.end, ChildRun::End::Finished) << test_support::Describe(run);
  EXPECT_EQ(run.text, probe.answer);
  EXPECT_LT(run.peakGrowthKiB, kCeilingKiB);
}

const std::string kOnePoint = Arrays({100}, {5});

// A zlib intensity array that declares `length` values and holds one.
std::string DeclaredLength(const std::string& length) {
  return RunOf(
      Spectrum("scan=1", 1,
               "<binaryDataArrayList count=\"2\">\n" + Array(k64 + kPlain + kMz, Doubles({100})) +
                   Array(k64 + kZlib + kIntensity, "eJxjYACBD/YMEOAAAAvnAXA=", " arrayLength=\"" + length + "\"") +
                   "</binaryDataArrayList>\n"));
}

// An MS-Numpress linear intensity array with zlib, declared at the most
// values the reader takes, that holds `zeros` zero bytes.
std::string NumpressZeros(std::size_t zeros) {
  return RunOf(Spectrum("scan=1", std::size_t{1} << 24,
                        "<binaryDataArrayList count=\"2\">\n" + Array(k64 + kPlain + kMz, Doubles({100})) +
                            Array(k64 + kLinearZlib + kIntensity, ZlibZeros(zeros)) + "</binaryDataArrayList>\n"));
}

const Probe kProbes[] = {
    // A declared length is checked before memory is taken.
    {"ArrayLengthPastTheLimit", [] { return DeclaredLength("400000000"); }, Ask::Tic,
     "spectrum 'scan=1': a binary data array's arrayLength 400000000 is more than the 16777216 values this reader "
     "takes"},
    {"ArrayLengthOfTwoBillion", [] { return DeclaredLength("2000000000"); }, Ask::Spectrum,
     "spectrum 'scan=1': a binary data array's arrayLength 2000000000 is more than the 16777216 values this reader "
     "takes"},
    {"ArrayLengthNotANumber", [] { return DeclaredLength("4e8"); }, Ask::Tic,
     "spectrum 'scan=1': a binary data array's arrayLength '4e8' is not a whole number"},
    // Zeros are the widest MS-Numpress integers, nine half-bytes each: 160 MB
    // of them unpack past what 16777216 values take; 36 MB hold 8000002.
    {"NumpressZerosPastTheirLength", [] { return NumpressZeros(160'000'000); }, Ask::Tic,
     "spectrum 'scan=1': the intensity array unpacks to more bytes than its length of 16777216 values takes"},
    {"NumpressZerosOfAnotherCount", [] { return NumpressZeros(36'000'016); }, Ask::Tic,
     "spectrum 'scan=1': the intensity array holds 8000002 values where defaultArrayLength is 16777216"},
    // A token is bounded, a text outside <binary> too.
    {"AttributeOf100MB",
     [] {
       return RunOf(Spectrum("scan=1", 1, kOnePoint, "1",
                             "\n<userParam name=\"note\" value=\"" + std::string(100'000'000, 'a') + "\"/>"));
     },
     Ask::Tic,
     "the markup at line 7, column 1, inside spectrum 'scan=1' is longer than the 16 MiB one tag, comment or "
     "declaration may take"},
    {"CommentOf200MBInAGzipFile",
     [] {
       const std::string run = RunOf(Spectrum("scan=1", 1, kOnePoint));
       const std::size_t at = run.find("<run");
       return Gzip(run.substr(0, at) + "<!--", std::string(1 << 20, 'c'), 200, "-->\n" + run.substr(at));
     },
     Ask::Tic, "the markup at line 3, column 1 is longer than the 16 MiB one tag, comment or declaration may take"},
    {"TextOf20MBInAScan",
     [] {
       std::string run = RunOf(Spectrum("scan=1", 1, kOnePoint));
       return run.insert(run.find("</scan>"), std::string(20'000'000, 'x'));
     },
     Ask::Tic, "spectrum 'scan=1': it holds a text longer than the 16 MiB a text outside a binary array may take"},
    // Unknown elements nested 5,000,000 deep.
    {"NestedFiveMillionDeep",
     [] {
       std::string run = RunOf(Spectrum("scan=1", 1, kOnePoint));
       return run.insert(run.find("<binaryDataArrayList"), Repeated("<a>", 5'000'000) + Repeated("</a>", 5'000'000));
     },
     Ask::Tic, "spectrum 'scan=1': its elements nest more than 100 deep"},
    // Parameters: a group of 50,000 referred to 5,000 times in each of 20
    // spectra costs each reference two parameters; more than 10,000 on
    // one spectrum are refused.
    {"ALargeGroupReferredToOften",
     [] {
       const std::string group = "<referenceableParamGroupList count=\"1\"><referenceableParamGroup id=\"g\">" +
                                 Repeated(Param("MS:1000127", "centroid spectrum"), 25'000) +
                                 Repeated(Param("MS:1000579", "MS1 spectrum"), 25'000) +
                                 "</referenceableParamGroup></referenceableParamGroupList>\n";
       std::string spectra;
       for (int i = 0; i < 20; ++i) {
         spectra += Spectrum("scan=" + std::to_string(i + 1), 1, kOnePoint, std::to_string(i + 1),
                             Repeated("<referenceableParamGroupRef ref=\"g\"/>", 5'000));
       }
       return RunOf(spectra, group);
     },
     Ask::Tic, "read 20 points"},
    {"TooManyParameters",
     [] {
       return RunOf(Spectrum("scan=1", 1, kOnePoint, "1", Repeated("<userParam name=\"n\" value=\"v\"/>", 10'001)));
     },
     Ask::Tic, "spectrum 'scan=1': it carries more than 10000 parameters"},
};

INSTANTIATE_TEST_SUITE_P(Probes, HostileRun, ::testing::ValuesIn(kProbes),
                         [](const auto& param) { return std::string(param.param.name); });

// A <binary> is text, not a token: one of 32 MB (over 16 MiB) reads whole.
TEST(LongBinary, ReadsWhole) {
  std::vector<double> mz(3'000'000), intensities(3'000'000, 2.0);
  for (std::size_t i = 0; i < mz.size(); ++i) mz[i] = 100 + 1e-4 * static_cast<double>(i);
  const std::string file = RunOf(Spectrum("scan=1", mz.size(), Arrays(mz, intensities)));
  const auto bytes = mzml::RunBytes::FromMemory(file);
  const auto tic = mzml::ReadRunChromatogram(*bytes, runs::ChromatogramChoice::TotalIon());
  ASSERT_TRUE(std::holds_alternative<runs::RunTrace>(tic)) << std::get<std::string>(tic);
  EXPECT_EQ(std::get<runs::RunTrace>(tic).intensities, std::vector<double>{6e6});
}

// --- Parameter groups keep their meaning ------------------------------------

// The same parameters written in a group and where it is referred to read
// the same: the group cut to what decides is what the whole would set.
struct Grouped {
  const char* name;
  std::string spectrumParams;  // in the spectrum, before its scan list
  std::string arrayParams;     // in the intensity array, with its kind
};

void PrintTo(const Grouped& g, std::ostream* os) { *os << g.name; }

class GroupMeaning : public ::testing::TestWithParam<Grouped> {};

std::string GroupedRun(const Grouped& g, bool inGroups) {
  const std::string ref = "<referenceableParamGroupRef ref=\"";
  const std::string head = "<referenceableParamGroupList count=\"2\"><referenceableParamGroup id=\"s\">" +
                           g.spectrumParams + "</referenceableParamGroup><referenceableParamGroup id=\"a\">" +
                           g.arrayParams + "</referenceableParamGroup></referenceableParamGroupList>\n";
  const std::string arrays = "<binaryDataArrayList count=\"2\">\n" + Array(k64 + kPlain + kMz, Doubles({100, 101})) +
                             Array(kIntensity + (inGroups ? ref + "a\"/>" : g.arrayParams), Doubles({5, 7})) +
                             "</binaryDataArrayList>\n";
  return RunOf(Spectrum("scan=1", 2, arrays, "1", inGroups ? ref + "s\"/>" : g.spectrumParams), head);
}

TEST_P(GroupMeaning, AsIfWrittenWhereReferredTo) {
  for (const Ask ask : {Ask::Tic, Ask::Spectrum}) {
    const std::string inline_ = Answer(GroupedRun(GetParam(), false), ask);
    EXPECT_EQ(Answer(GroupedRun(GetParam(), true), ask), inline_);
  }
}

const std::string kProfile = Param("MS:1000128", "profile spectrum");
const std::string kCentroid = Param("MS:1000127", "centroid spectrum");
const std::string k32 = Param("MS:1000521", "32-bit float");

const Grouped kGroupings[] = {
    {"LastFormAndLevelWin",
     kProfile + kCentroid + Param("MS:1000511", "ms level", "2") + kProfile + Param("MS:1000511", "ms level", "1"),
     k64 + kPlain},
    {"FirstScanTimeWins",
     Param("MS:1000016", "scan start time", "0.5", "UO:0000031") +
         Param("MS:1000016", "scan start time", "7", "UO:0000031"),
     kZlib + kPlain + k32 + k64},
    {"FirstBadLevelStops",
     Param("MS:1000511", "ms level", "1") + Param("MS:1000511", "ms level", "x") +
         Param("MS:1000511", "ms level", "y") + Param("MS:1000511", "ms level", "1"),
     k64 + kPlain},
    {"CompressionsAddUp", kCentroid, kPlain + k64 + kLinearZlib + kZlib},
    {"AnUnknownCompressionStays", kCentroid,
     k64 + Param("MS:1009999", "quantum compression") + kPlain + Param("MS:1000007", "inlet type")},
};

INSTANTIATE_TEST_SUITE_P(Groups, GroupMeaning, ::testing::ValuesIn(kGroupings),
                         [](const auto& param) { return std::string(param.param.name); });

// --- Document type declarations --------------------------------------------

// An index after a document type declaration whose entity would give its
// offset is not read: no entity of a declaration is ever expanded.
TEST(DocumentTypes, TheIndexAfterOneIsRefused) {
  mzml_test::Run run;
  run.spectra.push_back({"", 1, 1.0, false, {100}, {5}});
  std::string file = mzml_test::WriteMzml(run);
  const std::string entry = "<offset idRef=\"scan=1\">";
  const std::size_t at = file.find(entry) + entry.size();
  const std::string offset = file.substr(at, file.find('<', at) - at);
  file.replace(at, offset.size(), "&t;");
  file.insert(file.find("<indexList"), "<!DOCTYPE indexList [<!ENTITY t \"" + offset + "\">]>\n");
  const std::size_t list = file.find("<!DOCTYPE");
  const std::size_t listOffset = file.find("<indexListOffset>") + 17;
  file.replace(listOffset, file.find('<', listOffset) - listOffset, std::to_string(list));
  const auto bytes = mzml::RunBytes::FromMemory(file);
  const auto index = mzml::ReadRunIndex(*bytes);
  ASSERT_TRUE(std::holds_alternative<std::string>(index));
  EXPECT_EQ(std::get<std::string>(index), "it has a document type declaration, which mzML does not use");
  // The spectrum is taken from the document itself, which the declaration
  // after its run does not reach, and the index's refusal is its note.
  const auto spectrum = mzml::ReadSpectrumNear(*bytes, 1);
  ASSERT_TRUE(std::holds_alternative<runs::RunSpectrum>(spectrum)) << std::get<std::string>(spectrum);
  EXPECT_EQ(std::get<runs::RunSpectrum>(spectrum).intensities, std::vector<double>{5});
  EXPECT_EQ(std::get<runs::RunSpectrum>(spectrum).notes,
            std::vector<std::string>{"its index cannot be read (it has a document type declaration, which mzML does "
                                     "not use), so it was read in order"});
}

// An offset of the index that lands on a declaration (here in a comment)
// does not fit: no entity of it names the spectrum.
TEST(DocumentTypes, AnOffsetOnOneDoesNotFit) {
  mzml_test::Run run;
  run.spectra.push_back({"", 1, 1.0, false, {100}, {5}});
  run.spectra.push_back({"", 1, 2.0, false, {100}, {6}});
  std::string file = mzml_test::WriteMzml(run);
  const std::string decoy = "<!-- <!DOCTYPE spectrum [<!ENTITY e \"scan=2\">]>" + Spectrum("&e;", 1, kOnePoint) + "-->";
  const std::size_t first = file.find("<spectrum ");
  file.insert(first, decoy);
  // The offsets are rewritten for the insertion; scan=2's points at the decoy.
  for (const std::string id : {"scan=1", "scan=2"}) {
    const std::string entry = "<offset idRef=\"" + id + "\">";
    const std::size_t at = file.find(entry) + entry.size();
    const std::size_t old = std::stoul(file.substr(at, file.find('<', at) - at));
    const std::size_t now = id == "scan=2" ? first + 5 : old + decoy.size();
    file.replace(at, file.find('<', at) - at, std::to_string(now));
  }
  const std::size_t listOffset = file.find("<indexListOffset>") + 17;
  file.replace(listOffset, file.find('<', listOffset) - listOffset, std::to_string(file.find("<indexList")));
  const auto bytes = mzml::RunBytes::FromMemory(file);
  const auto spectrum = mzml::ReadSpectrumNear(*bytes, 2);
  ASSERT_TRUE(std::holds_alternative<runs::RunSpectrum>(spectrum)) << std::get<std::string>(spectrum);
  EXPECT_EQ(std::get<runs::RunSpectrum>(spectrum).intensities, std::vector<double>{6});
  EXPECT_EQ(std::get<runs::RunSpectrum>(spectrum).notes,
            std::vector<std::string>{"its index does not fit the document (the offset of spectrum 'scan=2' points "
                                     "elsewhere), so it was read in order"});
}

// --- One parser for the elements of a file ----------------------------------

// A run's catalog keeps its reader while the macro runs, eight files at
// most: a parser whose buffer grew for a long attribute (8 MB, within the
// bound of one token) is given up after its read, so eight catalogs of
// such files do not keep eight such buffers.
TEST(ElementReader, AKeptReaderGivesUpTheBufferOfALongToken) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer keeps freed memory in its quarantine, so a buffer given up still counts";
#endif
  const std::string file = RunOf(Spectrum(
      "scan=1", 1, kOnePoint, "1", "\n<userParam name=\"note\" value=\"" + std::string(8'000'000, 'a') + "\"/>"));
  constexpr long kKeptCeilingKiB = 64 * 1024;
  const ChildRun run = test_support::RunBounded(
      [&] {
        std::vector<mzml::CatalogSlot> slots(8);
        std::string answer;
        for (mzml::CatalogSlot& slot : slots) {
          const auto bytes = mzml::RunBytes::FromMemory(file);
          auto read = mzml::ReadSpectrumNear(*bytes, 1, &slot);
          if (auto* reason = std::get_if<std::string>(&read)) return *reason;
          answer = "read " + std::to_string(std::get<runs::RunSpectrum>(read).mz.size()) + " peak";
        }
        return answer;
      },
      kKeptCeilingKiB, kCeilingSeconds);
  ASSERT_EQ(run.end, ChildRun::End::Finished) << test_support::Describe(run);
  EXPECT_EQ(run.text, "read 1 peak");
  EXPECT_LT(run.peakGrowthKiB, kKeptCeilingKiB);
}

// One reader reads element after element from their offsets, a misfit and
// a refusal among them, each as a reader of its own would.
TEST(ElementReader, ReadsOneElementAfterAnother) {
  mzml_test::Run run;
  for (int i = 0; i < 4; ++i) run.spectra.push_back({"", 1, 1.0 + i, false, {100, 200}, {5.0 + i, 1}});
  run.spectra[2].msLevel = 0;  // refused where it is read
  const std::string file = mzml_test::WriteMzml(run);
  const auto bytes = mzml::RunBytes::FromMemory(file);
  mzml::DocumentHead head;
  ASSERT_FALSE(mzml::ReadHead(*bytes, head));
  const auto index = std::get<mzml::RunIndex>(mzml::ReadRunIndex(*bytes));

  struct Take final : mzml::RunVisitor {
    unsigned WantSpectrum(const mzml::SpectrumHeader& h) override {
      header = h;
      return mzml::kWantIntensity;
    }
    mzml::SpectrumHeader header;
  };
  mzml::ElementReader reader(head);
  const auto read = [&](std::size_t entry, const std::string& id) {
    Take take;
    const mzml::ReadResult result =
        reader.Read(*bytes->FromOffset(index.spectra[entry].offset), mzml::ElementKind::Spectrum, id, take);
    if (!result.fits) return std::string("does not fit");
    if (!result.error.empty()) return result.error;
    return take.header.id + " at " + std::to_string(take.header.scanStartMinutes.value_or(-1)) + " min";
  };
  EXPECT_EQ(read(0, "scan=1"), "scan=1 at 1.000000 min");
  EXPECT_EQ(read(1, "scan=3"), "does not fit");
  EXPECT_EQ(read(3, "scan=4"), "scan=4 at 4.000000 min");
  EXPECT_EQ(read(2, "scan=3"), "spectrum 'scan=3': its ms level '0' is not a whole number from 1");
  EXPECT_EQ(read(1, "scan=2"), "scan=2 at 2.000000 min");
}

}  // namespace

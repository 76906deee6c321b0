// Where a run's spectra and chromatograms begin, read from the document
// itself: the outline takes only the lists' own children, whatever stands in
// comments, CDATA sections, quoted attributes or other elements; and an
// index that does not fit it is not trusted (an entry twice, fewer entries
// than the document has spectra, an offset into a comment or into another
// element), the macro told once.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "mzml_commands_fixture.hpp"
#include "mzml_writer.hpp"
#include "read_results.hpp"
#include "runs/mzml/reader/document_outline.hpp"
#include "runs/mzml/reader/run_queries.hpp"

namespace {

namespace mzml = host::runs::mzml;
namespace runs = host::runs;

struct Outlined {
  const char* name;
  std::string document;  // from the run's first list on
  std::vector<std::uint64_t> spectra, chromatograms;
};

std::vector<Outlined> Documents() {
  return {
      {"Plain", "<spectrumList><spectrum id='a'/><spectrum id='b'><x/></spectrum></spectrumList></run>", {14, 32}, {}},
      {"BothLists",
       "<spectrumList count='1'><spectrum id='a'></spectrum></spectrumList>\n<chromatogramList>"
       "<chromatogram id='TIC'/></chromatogramList></run>",
       {24},
       {86}},
      {"InAComment", "<spectrumList><!-- <spectrum id='x'/> - --><spectrum id='a'/></spectrumList></run>", {43}, {}},
      {"InCData",
       "<spectrumList><spectrum id='a'><![CDATA[<spectrum id='x'/>]]></spectrum></spectrumList></run>",
       {14},
       {}},
      {"InAnInstruction", "<spectrumList><?pi <spectrum id='x'/> ?><spectrum id='a'/></spectrumList></run>", {40}, {}},
      {"QuotedMarkup", "<spectrumList><spectrum id='a>b' n=\"</spectrum><spectrum\"/></spectrumList></run>", {14}, {}},
      {"Nested", "<spectrumList><spectrum id='a'><p><spectrum id='x'/></p></spectrum></spectrumList></run>", {14}, {}},
      {"Prefixed", "<m:spectrumList><m:spectrum id='a'/></m:spectrumList></m:run>", {16}, {}},
      {"EmptyList", "<spectrumList count='0'/><chromatogramList/></run>", {}, {}},
      {"OtherChildren", "<spectrumList><userParam name='spectrum'/><spectrum id='a'/></spectrumList></run>", {42}, {}},
  };
}

class OutlineTest : public ::testing::TestWithParam<Outlined> {};

TEST_P(OutlineTest, TakesOnlyTheListsOwnChildren) {
  const Outlined& c = GetParam();
  const auto bytes = mzml::RunBytes::FromMemory(c.document);
  const auto outline = mzml::OutlineDocument(*bytes, 0);
  ASSERT_TRUE(std::holds_alternative<mzml::DocumentOutline>(outline)) << std::get<std::string>(outline);
  EXPECT_EQ(std::get<mzml::DocumentOutline>(outline).spectra, c.spectra);
  EXPECT_EQ(std::get<mzml::DocumentOutline>(outline).chromatograms, c.chromatograms);
}

INSTANTIATE_TEST_SUITE_P(Documents, OutlineTest, ::testing::ValuesIn(Documents()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(Outline, MarkupItCannotScanIsLeftToTheParser) {
  const std::pair<std::string, std::string> kFaults[] = {
      {"<spectrumList><!DOCTYPE x><spectrum/></spectrumList></run>",
       "it has a declaration (<!D...) where the run's elements stand"},
      {"<spectrumList><spectrum id='a", "its bytes end inside the run"},
      {"<spectrumList><spectrum/></spectrumList>", "its bytes end inside the run"},
  };
  for (const auto& [document, reason] : kFaults) {
    const auto bytes = mzml::RunBytes::FromMemory(document);
    const auto outline = mzml::OutlineDocument(*bytes, 0);
    ASSERT_TRUE(std::holds_alternative<std::string>(outline)) << document;
    EXPECT_EQ(std::get<std::string>(outline), reason);
  }
}

// The scan reads the file a megabyte at a time: markup across the chunks'
// seams is still read as one.
TEST(Outline, ReadsAcrossTheChunksItReads) {
  std::string document = "<spectrumList>";
  std::vector<std::uint64_t> expected;
  for (int i = 0; i < 400; ++i) {
    expected.push_back(document.size());
    document += "<spectrum id=\"s" + std::to_string(i) + "\" n='" + std::string(5000 + i, '>') + "'><!-- " +
                std::string(i, '-') + " --><binary>" + std::string(3000, 'A') + "</binary></spectrum>";
  }
  document += "</spectrumList></run>";
  const auto outline = mzml::OutlineDocument(*mzml::RunBytes::FromMemory(document), 0);
  ASSERT_TRUE(std::holds_alternative<mzml::DocumentOutline>(outline));
  EXPECT_EQ(std::get<mzml::DocumentOutline>(outline).spectra, expected);
}

using mzml_test::FiveSpectra;

// The index's offset of `id` replaced by `offset`.
std::string MoveOffset(std::string text, const std::string& id, std::size_t offset) {
  const std::string entry = "<offset idRef=\"" + id + "\">";
  const std::size_t at = text.find(entry) + entry.size();
  return text.replace(at, text.find('<', at) - at, std::to_string(offset));
}

// `text` with each index entry moved to where its element now begins (the
// first element of that id), and the index list's offset to where it is.
std::string Reindexed(std::string text) {
  for (std::size_t at = text.find("<offset idRef=\""); at != std::string::npos;
       at = text.find("<offset idRef=\"", at + 1)) {
    const std::size_t from = at + 15;
    const std::string id = text.substr(from, text.find('"', from) - from);
    const std::size_t element = text.rfind('<', text.find(" id=\"" + id + "\""));
    text = MoveOffset(text, id, element);
  }
  const std::size_t list = text.find("<indexListOffset>") + 17;
  return text.replace(list, text.find('<', list) - list, std::to_string(text.find("<indexList ")));
}

// `text` with `insert` put before the first `before`, reindexed.
std::string Inserted(std::string text, const std::string& before, const std::string& insert) {
  return Reindexed(text.insert(text.find(before), insert));
}

// A spectrum of one point at m/z 999, named scan=3, that no reader in order
// takes for a spectrum of the run.
const std::string kFake =
    "<spectrum index=\"2\" id=\"scan=3\" defaultArrayLength=\"1\"><cvParam cvRef=\"MS\" accession=\"MS:1000511\" "
    "name=\"ms level\" value=\"1\"/><scanList count=\"1\"><scan><cvParam cvRef=\"MS\" accession=\"MS:1000016\" "
    "name=\"scan start time\" value=\"3\" unitCvRef=\"UO\" unitAccession=\"UO:0000031\" unitName=\"minute\"/>"
    "</scan></scanList><binaryDataArrayList count=\"2\"><binaryDataArray><cvParam cvRef=\"MS\" "
    "accession=\"MS:1000523\" name=\"64-bit float\"/><cvParam cvRef=\"MS\" accession=\"MS:1000576\" name=\"no "
    "compression\"/><cvParam cvRef=\"MS\" accession=\"MS:1000514\" name=\"m/z array\"/><binary>AAAAAAA4j0A=</binary>"
    "</binaryDataArray><binaryDataArray><cvParam cvRef=\"MS\" accession=\"MS:1000523\" name=\"64-bit float\"/>"
    "<cvParam cvRef=\"MS\" accession=\"MS:1000576\" name=\"no compression\"/><cvParam cvRef=\"MS\" "
    "accession=\"MS:1000515\" name=\"intensity array\"/><binary>AAAAAAAA8D8=</binary></binaryDataArray>"
    "</binaryDataArrayList></spectrum>";

struct BadIndex {
  const char* name;
  std::string (*spoil)(std::string);
  const char* note;
};

void PrintTo(const BadIndex& b, std::ostream* os) { *os << b.name; }

const BadIndex kBadIndexes[] = {
    {"AnEntryTwice",
     [](std::string t) {
       // scan=3's entry becomes a second one of scan=2's; the count stays.
       const std::size_t at = t.find("<offset idRef=\"scan=3\">");
       const std::size_t end = t.find('\n', at);
       const std::size_t two = t.find("<offset idRef=\"scan=2\">");
       return t.replace(at, end - at, t.substr(two, t.find('\n', two) - two));
     },
     "its index lists spectrum 'scan=2' twice, so it was read in order"},
    {"FewerEntriesThanTheDocumentHolds",
     [](std::string t) {
       // scan=3 left out of the index, and the list's count lowered to match.
       const std::size_t at = t.find("<offset idRef=\"scan=3\">");
       t.erase(at, t.find('\n', at) + 1 - at);
       const std::size_t count = t.find("<spectrumList count=\"6\"");
       return t.replace(count, 23, "<spectrumList count=\"5\"");
     },
     "its index lists 5 spectra where the document has 6, so it was read in order"},
    {"AnOffsetIntoAComment",
     [](std::string t) {
       std::string spoilt = Inserted(t, "</spectrumList>", "<!-- " + kFake + " -->\n");
       return MoveOffset(spoilt, "scan=3", spoilt.find("<spectrum", spoilt.find("<!-- ")));
     },
     "its index does not fit the document (the offset of spectrum 'scan=3' points elsewhere), so it was read in order"},
    {"AnOffsetIntoAnotherElement",
     [](std::string t) {
       // Inside the MS2 spectrum's precursor list, which no reader takes.
       std::string spoilt = Inserted(t, "<precursor>", kFake);
       return MoveOffset(spoilt, "scan=3", spoilt.find("<spectrum", spoilt.find("<precursorList")));
     },
     "its index does not fit the document (the offset of spectrum 'scan=3' points elsewhere), so it was read in order"},
    {"AListCountThatIsWrong",
     // The list's count is a claim: the index and the document agree.
     [](std::string t) {
       return Reindexed(t.replace(t.find("<spectrumList count=\"6\""), 23, "<spectrumList count=\"2918\""));
     },
     ""},
};

class BadIndexTest : public ::testing::TestWithParam<BadIndex> {};

// The spectrum at 3 min is the document's own scan=3, never the one the
// index points at, and the note says why the index was not followed.
TEST_P(BadIndexTest, IsNotFollowedAndNoDataComesFromWhereItPoints) {
  const std::string file = GetParam().spoil(mzml_test::WriteMzml(FiveSpectra()));
  const auto bytes = mzml::RunBytes::FromMemory(file);
  auto read = mzml::ReadSpectrumNear(*bytes, 3.0);
  ASSERT_TRUE(std::holds_alternative<runs::RunSpectrum>(read)) << std::get<std::string>(read);
  const runs::RunSpectrum& spectrum = std::get<runs::RunSpectrum>(read);
  EXPECT_EQ(spectrum.spectrumId, "scan=3");
  EXPECT_EQ(spectrum.mz, (std::vector<double>{102.25, 250.5, 612.125}));
  const std::vector<std::string> notes =
      *GetParam().note == '\0' ? std::vector<std::string>{} : std::vector<std::string>{GetParam().note};
  EXPECT_EQ(spectrum.notes, notes);
  // The averaged range of 2.5 to 3.5 min holds scan=3 alone.
  auto between = mzml::ReadSpectraBetween(*bytes, {2.5, 3.5});
  ASSERT_TRUE(std::holds_alternative<runs::RunSpectra>(between));
  ASSERT_EQ(std::get<runs::RunSpectra>(between).spectra.size(), 1u);
  EXPECT_EQ(std::get<runs::RunSpectra>(between).spectra[0].spectrumId, "scan=3");
}

INSTANTIATE_TEST_SUITE_P(Indexes, BadIndexTest, ::testing::ValuesIn(kBadIndexes),
                         [](const auto& param) { return std::string(param.param.name); });

// The same through the host, as a macro meets them: LOADMS at 3 min and
// over 2.5 to 3.5 min take the document's own scan=3 (m/z 102.25, 250.5,
// 612.125), never the spectrum of m/z 999 where the index points, and the
// macro is warned once.
class BadIndexCommands : public quillet::test::MzmlCommands, public ::testing::WithParamInterface<BadIndex> {};

TEST_P(BadIndexCommands, LoadMsTakesTheDocumentsOwnSpectrumWithOneWarning) {
  WriteText("run.mzML", GetParam().spoil(mzml_test::WriteMzml(FiveSpectra())));
  ASSERT_EQ(Run("LOADMS s, \"run.mzML\", 3\nLOADMS a, \"run.mzML\", 2.5, 3.5\n"
                "PRINT s.GETNUMPEAKS(), s.PEAKMZ(1), s.PEAKMZ(3), a.GETNUMPEAKS(), a.PEAKMZ(3)\n"),
            0)
      << err_;
  EXPECT_EQ(out_, "3 102.25 612.125 3 612.125\n");
  const std::string note = GetParam().note;
  EXPECT_EQ(err_, note.empty() ? "" : "m.mac:1: warning: LOADMS: run.mzML: " + note + "\n");
}

INSTANTIATE_TEST_SUITE_P(Indexes, BadIndexCommands, ::testing::ValuesIn(kBadIndexes),
                         [](const auto& param) { return std::string(param.param.name); });

// An index that lists one spectrum a thousand times (and a list count that
// says as much) is not read entry by entry: the document's own spectra are,
// one header each, and the note gives both true counts.
TEST(BadIndex, AnIndexOfOneElementManyTimesIsNotReadEntryByEntry) {
  std::string text = mzml_test::WriteMzml(FiveSpectra());
  text = Reindexed(text.replace(text.find("<spectrumList count=\"6\""), 23, "<spectrumList count=\"1006\""));
  const std::size_t at = text.find("<offset idRef=\"scan=1\">");
  const std::string entry = text.substr(at, text.find('\n', at) + 1 - at);
  std::string many;
  for (int i = 0; i < 1000; ++i) many += entry;
  text.insert(at, many);
  const auto bytes = mzml::RunBytes::FromMemory(text);
  auto read = mzml::ReadSpectrumNear(*bytes, 5.0);
  ASSERT_TRUE(std::holds_alternative<runs::RunSpectrum>(read));
  EXPECT_EQ(std::get<runs::RunSpectrum>(read).spectrumId, "scan=6");
  EXPECT_EQ(std::get<runs::RunSpectrum>(read).notes,
            std::vector<std::string>{"its index lists 1006 spectra where the document has 6, so it was read in order"});
}

}  // namespace

// The printing commands' refusals, as a macro meets them: each stops the
// macro at its line with the command's name and what is wrong, in the
// words of the report files' errors.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "host/macro/run_macro.hpp"
#include "host/processor.hpp"
#include "temp_folder.hpp"

namespace quillet::test {
namespace {

struct Refusal {
  const char* name;
  const char* macro;  // {dir}: a folder of its own, with peaks.csv and spectrum.csv
  const char* error;  // the last line of the error output
};
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class PrintRefusal : public ::testing::TestWithParam<Refusal> {};

std::string Replaced(std::string text, const std::string& dir) {
  for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, dir);
  return text;
}

TEST_P(PrintRefusal, StopsTheMacroAndSaysWhy) {
  const Refusal& c = GetParam();
  profile_test::TempFolder folder;
  profile_test::WriteBytes(folder.File("peaks.csv"), "rt_min,area,abundance\n2.5,1000,52000\n");
  profile_test::WriteBytes(folder.File("spectrum.csv"), "mz,abundance\n524.23,31200\n");
  host::CommandProcessor processor;
  std::ostringstream out, err;
  const int status = host::macro::RunMacroText(processor, Replaced(c.macro, folder.path()) + "PRINT \"not reached\"\n",
                                               "m.mac", folder.path(), out, err);
  EXPECT_EQ(status, host::macro::kExitMacroError);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), Replaced(c.error, folder.path()) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Commands, PrintRefusal,
    ::testing::Values(
        Refusal{"TextWithoutADocument", "PRINTTEXT \"x\"\n",
                "m.mac:1: error: PRINTTEXT: no document is open (OPENPRINT starts one)"},
        Refusal{"NewPageWithoutADocument", "NEWPAGE\n",
                "m.mac:1: error: NEWPAGE: no document is open (OPENPRINT starts one)"},
        Refusal{"PlotWithoutADocument", "LOADCGRAM c, \"peaks.csv\"\nPRINTPLOT c\n",
                "m.mac:2: error: PRINTPLOT: no document is open (OPENPRINT starts one)"},
        Refusal{"SpectrumWithoutADocument", "LOADMS s, \"spectrum.csv\"\nPRINTSPECTRUM s\n",
                "m.mac:2: error: PRINTSPECTRUM: no document is open (OPENPRINT starts one)"},
        Refusal{"HeaderWithoutADocument", "PRINTHEADER \"QC-03\"\n",
                "m.mac:1: error: PRINTHEADER: no document is open (OPENPRINT starts one)"},
        Refusal{"AHeaderOfTwoLines", "OPENPRINT \"{dir}/r.pdf\"\nPRINTHEADER \"QC-03\" + CHR$(10) + \"ESI+\"\n",
                "m.mac:2: error: PRINTHEADER: the header's description is one line; this one holds a line end"},
        Refusal{"ClosedTwice", "OPENPRINT \"{dir}/r.pdf\"\nCLOSEPRINT\nCLOSEPRINT\n",
                "m.mac:3: error: CLOSEPRINT: no document is open (OPENPRINT starts one)"},
        Refusal{"NotAPdfName", "OPENPRINT \"{dir}/r.txt\"\n",
                "m.mac:1: error: OPENPRINT: \"{dir}/r.txt\": the file name must end in .pdf"},
        Refusal{"EmptyName", "OPENPRINT \"\"\n", "m.mac:1: error: OPENPRINT: the file name is empty"},
        Refusal{"OtherOrientation", "OPENPRINT \"{dir}/r.pdf\", 1.5\n",
                "m.mac:1: error: OPENPRINT: the orientation is 1 (portrait) or 2 (landscape), not 1.5"},
        Refusal{"OtherPaper", "OPENPRINT \"{dir}/r.pdf\", 1, \"A3\"\n",
                "m.mac:1: error: OPENPRINT: the paper is \"A4\" or \"LETTER\", not \"A3\""},
        Refusal{"OpenTwice", "OPENPRINT \"{dir}/r.pdf\"\nOPENPRINT \"{dir}/s.pdf\"\n",
                "m.mac:2: error: OPENPRINT: {dir}/r.pdf is open already (OPENPRINT at m.mac:1); CLOSEPRINT it first"},
        Refusal{"MissingFolder", "OPENPRINT \"{dir}/nodir/r.pdf\"\n",
                "m.mac:1: error: OPENPRINT: cannot create {dir}/nodir/r.pdf: the folder {dir}/nodir does not exist"},
        Refusal{"OtherTextForm", "OPENPRINT \"{dir}/r.pdf\"\nPRINTTEXT \"x\", \"TABLE\"\n",
                "m.mac:2: error: PRINTTEXT: the form is \"FIXED\" (a fixed-width line), not \"TABLE\""},
        Refusal{"HalfATimeRange", "LOADCGRAM c, \"peaks.csv\"\nOPENPRINT \"{dir}/r.pdf\"\nPRINTPLOT c, 2\n",
                "m.mac:3: error: PRINTPLOT: a range needs both t0 and t1"},
        Refusal{"ABackwardTimeRange", "LOADCGRAM c, \"peaks.csv\"\nOPENPRINT \"{dir}/r.pdf\"\nPRINTPLOT c, 5, 2\n",
                "m.mac:3: error: PRINTPLOT: t1 (2) must be greater than t0 (5)"},
        Refusal{"AnEmptyMzRange", "LOADMS s, \"spectrum.csv\"\nOPENPRINT \"{dir}/r.pdf\"\nPRINTSPECTRUM s, 800, 800\n",
                "m.mac:3: error: PRINTSPECTRUM: x1 (800) must be greater than x0 (800)"},
        Refusal{"HalfAnMzRange", "LOADMS s, \"spectrum.csv\"\nOPENPRINT \"{dir}/r.pdf\"\nPRINTSPECTRUM s, , 900\n",
                "m.mac:3: error: PRINTSPECTRUM: a range needs both x0 and x1"},
        Refusal{"ASpectrumPrintedAsAChromatogram",
                "LOADMS s, \"spectrum.csv\"\nOPENPRINT \"{dir}/r.pdf\"\nPRINTPLOT s\n",
                "m.mac:3: error: PRINTPLOT: argument 1: expected a chromatogram (CGRAM), found a spectrum (MS)"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace quillet::test

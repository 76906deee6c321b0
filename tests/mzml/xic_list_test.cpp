// LOADXIC's list form as a macro calls it: a text array of variable names
// and an ARRAY of their m/z fill each variable with the chromatogram a
// LOADXIC of its own makes, from one read of the run; a target the run does
// not reach is warned of and found empty; and the list's faults are refused
// before the run is read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "mzml_commands_fixture.hpp"
#include "mzml_writer.hpp"

namespace quillet::test {
namespace {

using mzml_test::Compound;

// The second figure of each row is the minute its peak is found at: the first test prints 1.50,
// 2.50 and 3.50. A change here must be carried into that output and into the m/z the macros ask
// for.
const std::vector<Compound> kCompounds = {
    {195.0877, 1.5, 3, 40000}, {304.1543, 2.5, 3, 90000}, {609.2807, 3.5, 3, 25000}};

class XicList : public MzmlCommands {
 protected:
  void SetUp() override {
    MzmlCommands::SetUp();
    mzml_test::RunShape shape;
    shape.startMinutes = 0.5;
    shape.endMinutes = 4.5;
    shape.noise = 30;
    shape.baseline = 100;
    // The expected warning quotes the run's m/z range to three decimals, so another seed or shape
    // may change that text.
    shape.seed = 9;
    Write("run.mzML", mzml_test::MakeLcmsRun(kCompounds, shape, 10));
  }
};

TEST_F(XicList, FillsEachNamedVariableAsALoadXicOfItsOwn) {
  // The fourth target, 2000, lies above the run's highest m/z: it brings a warning and a variable
  // without peaks, but the status stays 0. The loop counts from 1, so i = 4 is that target.
  ASSERT_EQ(Run("names$ = SPLIT$(\"caffeine,compound_a,reserpine,absent\", \",\")\n"
                "LOADXIC names$, \"run.mzML\", [195.0877, 304.1543, 609.2807, 2000], 0.02\n"
                "LOADXIC one, \"run.mzML\", 304.1543, 0.02\n"
                "FOR i = 1 TO LEN(names$)\n"
                "  IF i = 4 THEN\n"
                "    IF absent.GETNUMPEAKS() = 0 THEN\n"
                "      PRINT names$[i], \"not found\"\n"
                "    ENDIF\n"
                "  ENDIF\n"
                "NEXT\n"
                "PRINT FORMAT$(caffeine.PEAKTIME(1), 2), FORMAT$(compound_a.PEAKTIME(1), 2), "
                "FORMAT$(reserpine.PEAKTIME(1), 2)\n"),
            0)
      << err_;
  EXPECT_EQ(out_, "absent not found\n1.50 2.50 3.50\n");
  EXPECT_EQ(err_,
            "m.mac:2: warning: LOADXIC: run.mzML: m/z 2000 \u00B1 0.02 lies outside every MS1 spectrum "
            "(their m/z runs from 100.307 to 999.928): its chromatogram is all zeros\n");
  const host::DataSet& listed = Set("compound_a");
  const host::DataSet& alone = Set("one");
  ASSERT_TRUE(listed.trace && alone.trace);
  // Exact equality, with no tolerance: both variables ask for 304.1543 within 0.02, and the list
  // must give the very same doubles as the single call.
  EXPECT_EQ(listed.trace->intensities, alone.trace->intensities);
  ASSERT_EQ(listed.peaks.size(), alone.peaks.size());
  for (std::size_t i = 0; i < listed.peaks.size(); ++i) {
    EXPECT_EQ(hostapi::PeakArea(listed.peaks[i]), hostapi::PeakArea(alone.peaks[i]));
  }
}

TEST_F(XicList, TheListsFaultsAreRefusedBeforeTheRunIsRead) {
  struct Refusal {
    const char* call;
    const char* reason;
  };
  // In each row the refused LOADXIC is the last line of the call, which the line number worked out
  // below relies on. The reasons count names from 1; a and A are one name, so the second is
  // refused. A tolerance of 0 holds for the whole list and is reported at the first name.
  const Refusal kRefusals[] = {
      {"LOADXIC n$, \"run.mzML\", [195.0877]",
       "n$ holds no text array: the list form is LOADXIC names$, \"run.mzML\", mzs, names$ a text array of variable "
       "names and mzs an ARRAY of their m/z"},
      {"n$ = SPLIT$(\"a,b\", \",\")\nLOADXIC n$, \"run.mzML\", 195.0877",
       "with a text array of names, the m/z are an ARRAY of as many: LOADXIC n$, \"run.mzML\", mzs"},
      {"n$ = SPLIT$(\"a,b\", \",\")\nLOADXIC n$, \"run.mzML\", [195.0877]",
       "the m/z are an ARRAY of as many numbers as n$ holds names (2), not of 1"},
      {"n$ = SPLIT$(\"a,2b\", \",\")\nLOADXIC n$, \"run.mzML\", [195.0877, 304.1543]",
       "n$[2]: '2b' is no variable's name (letters, digits and _, beginning with a letter or _)"},
      {"n$ = SPLIT$(\"a,t$\", \",\")\nLOADXIC n$, \"run.mzML\", [195.0877, 304.1543]",
       "n$[2]: the text variable 't$' cannot hold a chromatogram"},
      {"n$ = SPLIT$(\"a,A\", \",\")\nLOADXIC n$, \"run.mzML\", [195.0877, 304.1543]",
       "n$[2]: 'A' stands in the list twice"},
      {"n$ = SPLIT$(\"a,b\", \",\")\nLOADXIC n$, \"run.mzML\", [195.0877, -3]", "n$[2] (b): the m/z must be above 0"},
      {"n$ = SPLIT$(\"a,b\", \",\")\nLOADXIC n$, \"run.mzML\", [195.0877, 304.1543], 0",
       "n$[1] (a): the tolerance must be above 0"},
      {"n$ = ARRAY$(0)\nLOADXIC n$, \"run.mzML\", [195.0877]", "n$ holds no names"},
      {"LOADXIC x, \"run.mzML\", [195.0877]",
       "with one variable, the m/z is one number; an ARRAY of m/z goes with a text array of names: LOADXIC names$, "
       "\"run.mzML\", mzs"},
      {"n$ = SPLIT$(\"a,b\", \",\")\nLOADXIC n$, \"none.mzML\", [195.0877, 304.1543]",
       "none.mzML: no such file (tried {folder}/none.mzML; names are taken from the macro's folder)"},
  };
  for (const Refusal& r : kRefusals) {
    ASSERT_EQ(Run("a = 5\n" + std::string(r.call) + "\n"), 1) << r.call << err_;
    std::string reason = r.reason;
    // The table cannot hold the folder's path, so a row writes {folder}, 8 characters, which is
    // replaced here.
    if (const std::size_t at = reason.find("{folder}"); at != std::string::npos) {
      reason.replace(at, 8, folder_.path());
    }
    const std::size_t line = 2 + static_cast<std::size_t>(std::count(r.call, r.call + std::strlen(r.call), '\n'));
    EXPECT_EQ(err_, "m.mac:" + std::to_string(line) + ": error: LOADXIC: " + reason + "\n") << r.call;
  }
  // The m/z argument is a number or an ARRAY, and nothing else.
  EXPECT_EQ(Run("LOADXIC x, \"run.mzML\", \"195\"\n"), 1);
  EXPECT_EQ(err_,
            "m.mac:1: error: LOADXIC: argument 3: expected a number or an array (ARRAY) (m/z or mzs), found a "
            "text\n");
}

}  // namespace
}  // namespace quillet::test

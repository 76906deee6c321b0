// The host's methods that read a chromatogram's peaks and trace and every
// peak of a spectrum: their values, and each number outside 1..count.
#include <gtest/gtest.h>

#include <string>

#include "language_case.hpp"
#include "temp_folder.hpp"

namespace {

using macro_test::LanguageCase;

const LanguageCase kCases[] = {
    {"ChromatogramPeaks",
     "LOADCGRAM c, \"peaks.csv\"\nFOR i = 1 TO 2\n  PRINT c.PEAKTIME(i), c.PEAKAREA(i), c.PEAKHEIGHT(i)\nNEXT\n",
     "1.5 100.5 2000\n3.25 300 5000\n", "", 0},
    // Times are kept in whole milliseconds.
    {"TimesAreWholeMilliseconds", "LOADCGRAM c, \"odd-time.csv\"\nPRINT c.PEAKTIME(1)\n", "0.01235\n", "", 0},
    {"Trace",
     "LOADCGRAM c, \"peaks.csv\", \"trace.csv\"\nn = c.TRACEPOINTS()\nPRINT n\nFOR i = 1 TO n\n"
     "  PRINT c.TRACETIME(i), c.TRACEVALUE(i)\nNEXT\n",
     "3\n0 10\n0.5 20.5\n1 30\n", "", 0},
    {"NoTraceHasNoPoints", "LOADCGRAM c, \"peaks.csv\"\nPRINT c.tracepoints()\n", "0\n", "", 0},
    // Past the 32766 peaks the plug-in's 16-bit calls reach.
    {"EverySpectrumPeak", "LOADMS s, \"large.csv\"\nPRINT s.PEAKMZ(1), s.PEAKMZ(40000), s.PEAKABUNDANCE(40000)\n",
     "100.05 2100 40000\n", "", 0},
    {"PeakPastTheEnd", "LOADCGRAM c, \"peaks.csv\"\nPRINT c.PEAKTIME(2)\nPRINT c.PEAKAREA(3)\n", "3.25\n",
     "m.mac:3: error: CGRAM.PEAKAREA: argument 1: peak 3 is outside 1 to 2\n", 1},
    {"PeakZero", "LOADMS s, \"large.csv\"\nx = s.PEAKABUNDANCE(0)\n", "",
     "m.mac:2: error: MS.PEAKABUNDANCE: argument 1: peak 0 is outside 1 to 40000\n", 1},
    {"PeakNotWhole", "LOADCGRAM c, \"peaks.csv\"\nx = c.PEAKHEIGHT(1.5)\n", "",
     "m.mac:2: error: CGRAM.PEAKHEIGHT: argument 1: expected a whole number, found 1.5\n", 1},
    {"NoPeaks", "LOADCGRAM c, \"none.csv\"\nx = c.PEAKTIME(1)\n", "",
     "m.mac:2: error: CGRAM.PEAKTIME: argument 1: there is no peak 1: the chromatogram has no peaks\n", 1},
    {"NoTrace", "LOADCGRAM c, \"peaks.csv\"\nx = c.TRACETIME(1)\n", "",
     "m.mac:2: error: CGRAM.TRACETIME: argument 1: there is no point 1: the chromatogram has no trace\n", 1},
    {"PointPastTheEnd", "LOADCGRAM c, \"peaks.csv\", \"trace.csv\"\nx = c.TRACEVALUE(4)\n", "",
     "m.mac:2: error: CGRAM.TRACEVALUE: argument 1: point 4 is outside 1 to 3\n", 1},
    {"PositionLeftOut", "LOADCGRAM c, \"peaks.csv\"\nx = c.PEAKTIME()\n", "",
     "m.mac:2: error: CGRAM.PEAKTIME: argument 1: expected a number (peak number), found nothing\n", 1},
    {"PositionOfTheWrongKind", "LOADCGRAM c, \"peaks.csv\"\nx = c.PEAKTIME(\"1\")\n", "",
     "m.mac:2: error: CGRAM.PEAKTIME: argument 1: expected a number, found a text\n", 1},
    {"TooManyArguments", "LOADCGRAM c, \"peaks.csv\"\nx = c.TRACEPOINTS(1)\n", "",
     "m.mac:2: error: CGRAM.TRACEPOINTS: argument 1: expected no arguments, found one\n", 1},
    // Methods belong to their type.
    {"ASpectrumHasNoPeakTime", "LOADMS s, \"large.csv\"\nx = s.PEAKTIME(1)\n", "",
     "m.mac:2: error: MS has no method PEAKTIME\n", 1},
    {"AChromatogramHasNoPeakMz", "LOADCGRAM c, \"peaks.csv\"\nx = c.PEAKMZ(1)\n", "",
     "m.mac:2: error: CGRAM has no method PEAKMZ\n", 1},
};

class PeakMethods : public ::testing::TestWithParam<LanguageCase> {
 protected:
  // GoogleTest makes a new fixture for each case, so the files are written anew each time, the
  // 40000 rows of large.csv included.
  void SetUp() override {
    profile_test::WriteBytes(folder_.File("peaks.csv"), "rt_min,area,abundance\n1.5,100.5,2000\n3.25,300,5000\n");
    // 0.0123456 min is 740.736 ms, kept as 741 ms; read back, 741 / 60000 prints as 0.01235.
    profile_test::WriteBytes(folder_.File("odd-time.csv"), "rt_min,area,abundance\n0.0123456,1,1\n");
    // A header without rows loads as a chromatogram with no peaks, so NoPeaks fails at the method
    // and not at the load.
    profile_test::WriteBytes(folder_.File("none.csv"), "rt_min,area,abundance\n");
    profile_test::WriteBytes(folder_.File("trace.csv"), "time_min,intensity\n0,10\n0.5,20.5\n1,30\n");
    std::string spectrum = "mz,abundance\n";
    // Peak i has m/z 100 + i / 20 and abundance i, so a value read back tells which peak it came
    // from: peak 40000 gives 2100 and 40000. The step of 0.05 fits m/z values stored in
    // twentieths, and the count must stay within the 65535 peaks a table may hold.
    for (int i = 1; i <= 40000; ++i) spectrum += std::to_string(100 + i * 0.05) + "," + std::to_string(i) + "\n";
    profile_test::WriteBytes(folder_.File("large.csv"), spectrum);
  }
  profile_test::TempFolder folder_;
};

// The folder goes along so that the bare file names in the macros lead to the files SetUp wrote.
TEST_P(PeakMethods, GiveTheirValuesOrNameTheCount) { macro_test::ExpectCase(GetParam(), folder_.path()); }
INSTANTIATE_TEST_SUITE_P(HostMethods, PeakMethods, ::testing::ValuesIn(kCases),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace

// PROCESSRUN (macros/lcms-process.mac) on the example's protein run, each
// run option and the peak alignment on and off on the same run, with the
// difference its documentation gives in the results file (or, for the text
// report and Sorvex, in what is printed). The run's truth is
// examples/data/protein-mix-truth.csv: four proteins seen by the UV and the
// MS (beta-lactoglobulin A and B as one UV peak), a void peak the UV alone
// sees, a fragment the MS alone sees, the MS 0.25 min + 1.01 x the UV time
// late, the reference ions 922.0098 and 1221.9906 all through the run, and
// a spike of one scan in the TIC at 1.6 min.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "host_process.hpp"
#include "processed_run.hpp"
#include "temp_folder.hpp"

namespace processing_test {
namespace {

// The truth's compounds that have a UV peak and a mass.
std::vector<Compound> SeenByBoth() {
  std::vector<Compound> both;
  for (const Compound& c : Truth()) {
    if (c.uv && c.mass) both.push_back(c);
  }
  return both;
}

bool HasIonNear(const Row& row, double mz, double tolerance = 0.05) {
  for (double ion : row.ions) {
    if (std::abs(ion - mz) <= tolerance) return true;
  }
  return false;
}

bool HasWeightNear(const Row& row, double mass, double tolerance = 0.5) {
  for (const MolecularWeight& w : row.molecularWeights) {
    if (std::abs(w.weight - mass) <= tolerance) return true;
  }
  return false;
}

class ProcessRun : public ::testing::Test {
 protected:
  Processed Run(const Settings& settings, const std::string& after = "") {
    const auto folder = std::filesystem::path(folders_.emplace_back(std::make_unique<profile_test::TempFolder>())->path());
    Processed processed = Process(folder, settings, ProteinRun(), after);
    EXPECT_EQ(processed.exit, 0) << processed.err;
    EXPECT_EQ(processed.err, "");
    EXPECT_TRUE(processed.written) << processed.out << processed.err;
    return processed;
  }

  std::vector<std::unique_ptr<profile_test::TempFolder>> folders_;
};

// With the example's options every compound the UV and the MS both see is
// one result: at its MS peak's time, with its UV peak's time in the LC
// columns, and its masses and charge ranges within the goals (both
// variants of beta-lactoglobulin in the one row). The void peak has a row
// of its own; the fragment the UV does not see, and the TIC's spike, are
// no results. Each result carries the area of its own MS peak.
TEST_F(ProcessRun, ExampleOptionsFindEachCompoundAtItsUvTime) {
  const Processed p = Run(Settings{},
                          "FOR i = 1 TO tic.GETNUMPEAKS()\n  PRINT \"tic\", tic.PEAKTIME(i), tic.PEAKAREA(i)\nNEXT\n"
                          "FOR n = 1 TO tic.NUMRETRESULTS()\n  GETRETRESULT tic, n, rt, ab, nmw, nion\n"
                          "  PRINT \"result\", rt, ab, tic.PEAKAREA(tic.GETCLOSESTPEAK(rt))\nNEXT\n");
  const std::vector<Row> results = p.Results();
  EXPECT_EQ(results.size(), 4u) << p.out;
  for (const Compound& c : SeenByBoth()) {
    const Row* row = ResultAt(results, *c.ms);
    ASSERT_NE(row, nullptr) << c.name;
    ASSERT_TRUE(row->lcTime) << c.name;
    EXPECT_NEAR(*row->lcTime, *c.uv, 0.03) << c.name;
    const MolecularWeight* w = NearestWeight(*row, *c.mass);
    ASSERT_NE(w, nullptr) << c.name;
    EXPECT_TRUE(MassWithinGoal(w->weight, *c.mass)) << c.name << ": " << w->weight;
    EXPECT_LE(std::abs(w->lowCharge - c.low), 1) << c.name;
    EXPECT_LE(std::abs(w->highCharge - c.high), 1) << c.name;
  }
  int lcOnly = 0;
  for (const Row& row : p.rows) {
    if (row.msTime) continue;
    ++lcOnly;
    ASSERT_TRUE(row.lcTime);
    EXPECT_NEAR(*row.lcTime, 0.85, 0.03);
  }
  EXPECT_EQ(lcOnly, 1);
  EXPECT_EQ(ResultAt(results, 8.078), nullptr) << "the fragment has no UV peak";
  EXPECT_EQ(ResultAt(results, 1.6), nullptr) << "the spike is smoothed away";
  // Each MS area is the area of the TIC peak at the result's time.
  std::istringstream out(p.out);
  for (std::string word; out >> word;) {
    if (word != "tic") continue;
    double time = 0, area = 0;
    out >> time >> area;
    if (const Row* row = ResultAt(results, time, 0.0005)) {
      ASSERT_TRUE(row->msArea);
      EXPECT_NEAR(*row->msArea, area, 0.5) << "at " << time;
    }
  }
  // Each result on tic, left for the report, has its MS peak's area as its
  // abundance.
  std::istringstream kept(p.out);
  int onTic = 0;
  for (std::string word; kept >> word;) {
    if (word != "result") continue;
    double time = 0, abundance = 0, area = 0;
    kept >> time >> abundance >> area;
    ++onTic;
    EXPECT_NEAR(abundance, area, 0.5) << "at " << time;
  }
  EXPECT_EQ(onTic, 4);
}

// Use LC and MS off: the MS peaks alone are the run's peaks, so the
// fragment the UV does not see is a result too; the UV peaks come into
// the file only by the RT window (1 % of the time, unaligned: none).
TEST_F(ProcessRun, UseLcAndMsOffTakesTheMsPeaksAlone) {
  Settings off;
  off.useLcMs = 0;
  const Processed p = Run(off);
  const std::vector<Row> results = p.Results();
  EXPECT_EQ(results.size(), 5u);
  const Row* fragment = ResultAt(results, 8.078);
  ASSERT_NE(fragment, nullptr);
  const MolecularWeight* w = NearestWeight(*fragment, 5808.3);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(MassWithinGoal(w->weight, 5808.3)) << w->weight;
  for (const Row& row : results) EXPECT_FALSE(row.lcTime);
}

// The RT window relative or absolute: 0.5 of it is 0.5 % of the UV time
// (0.01 to 0.03 min: shorter than the delay, nothing matches unaligned) or
// 0.5 min (longer than the delay: every compound matches, unaligned).
TEST_F(ProcessRun, RtWindowRelativeOrAbsolute) {
  Settings relative;
  relative.align = 0;
  relative.window = 0.5;
  Settings absolute = relative;
  absolute.relative = 0;
  EXPECT_TRUE(Run(relative).Results().empty());
  const std::vector<Row> results = Run(absolute).Results();
  EXPECT_EQ(results.size(), 4u);
  for (const Compound& c : SeenByBoth()) EXPECT_NE(ResultAt(results, *c.ms), nullptr) << c.name;
}

// Align chromatograms: off, the delay (0.27 to 0.32 min) is larger than the
// window (1 % of the UV time), and every match is lost: the file has no
// results. On, every compound is matched.
TEST_F(ProcessRun, AlignmentMatchesAcrossTheDelay) {
  Settings off;
  off.align = 0;
  const Processed unaligned = Run(off);
  EXPECT_TRUE(unaligned.Results().empty());
  EXPECT_TRUE(unaligned.rows.empty()) << "a file without results has no rows";
  EXPECT_EQ(Run(Settings{}).Results().size(), 4u);
}

// The stretch pair: in a window of 0.02 min the offset alone (ubiquitin's
// pair, at 2.3 min) leaves myoglobin and enolase outside, as the delay
// grows by 1 % of the time past it (0.031 and 0.046 min at 5.4 and
// 6.9 min); with the stretch pair (enolase's) every compound is matched.
TEST_F(ProcessRun, StretchPairFollowsTheGrowingDelay) {
  Settings stretched;
  stretched.relative = 0;
  stretched.window = 0.02;
  Settings offsetOnly = stretched;
  offsetOnly.stretchMs = -1;
  offsetOnly.stretchLc = -1;
  EXPECT_EQ(Run(stretched).Results().size(), 4u);
  const std::vector<Row> results = Run(offsetOnly).Results();
  EXPECT_EQ(results.size(), 2u);
  for (const Compound& c : SeenByBoth()) {
    const bool nearPair = *c.uv < 4;
    EXPECT_EQ(ResultAt(results, *c.ms) != nullptr, nearPair) << c.name;
  }
}

// An alignment or stretch pair that finds no peaks is said, and left out:
// without the alignment the delay is longer than the 1 % window and every
// match is lost; without the stretch the offset alone still matches all 4
// (the delay grows by 0.046 min at most past ubiquitin, under 1 % of the
// UV time).
TEST_F(ProcessRun, AlignmentPairsThatFindNoPeaksAreSaidAndLeftOut) {
  struct Case {
    const char* name;
    double alignMs, stretchMs, stretchLc;
    const char* said;
    std::size_t results;
  };
  const Case cases[] = {
      {"no MS peak for the alignment", 1.0, 7.22, 6.90,
       "PROCESSRUN: not aligned: the alignment pair (MS 1 min, LC 2.3 min) has no MS peak within 0.2 min\n", 0},
      {"no MS peak for the stretch", 2.57, 3.0, 6.90,
       "PROCESSRUN: not stretched: the stretch pair (MS 3 min, LC 6.9 min) has no MS peak within 0.2 min\n", 4},
      {"the stretch on the alignment's own peaks", 2.57, 2.60, 2.32,
       "PROCESSRUN: not stretched: the stretch pair finds the alignment pair's own peaks\n", 4},
  };
  for (const Case& c : cases) {
    Settings s;
    s.alignMs = c.alignMs;
    s.stretchMs = c.stretchMs;
    s.stretchLc = c.stretchLc;
    const Processed p = Run(s);
    EXPECT_EQ(p.out, c.said) << c.name;
    EXPECT_EQ(p.Results().size(), c.results) << c.name;
  }
}

// Smooth MS chromatogram: off, the TIC's spike of one scan at 1.6 min is a
// peak of its own, and with the MS peaks alone a result; on, it is
// smoothed away.
TEST_F(ProcessRun, SmoothingKeepsTheSpikeFromBeingAPeak) {
  Settings smoothed;
  smoothed.useLcMs = 0;
  Settings raw = smoothed;
  raw.smooth = 0;
  EXPECT_EQ(ResultAt(Run(smoothed).Results(), 1.6), nullptr);
  EXPECT_NE(ResultAt(Run(raw).Results(), 1.6), nullptr);
}

// Average at half height or peak top: both give every mass within the
// goals, from different spectra (the masses differ); the average over the
// width at half height holds about 0.8 of the apex's abundance (a Gaussian
// peak's mean over that width is 0.81 of its top).
TEST_F(ProcessRun, HalfHeightAveragesWherePeakTopTakesTheApex) {
  Settings top;
  top.halfHeight = 0;
  const std::string abundances =
      "FOR n = 1 TO tic.NUMRETRESULTS()\n  GETRETRESULT tic, n, rt, ab, nmw, nion\n"
      "  FOR k = 1 TO nmw\n    mw = tic.GETMWITEM(rt, k)\n    PRINT \"mw\", rt, mw[1], mw[4]\n  NEXT\nNEXT\n";
  const Processed averaged = Run(Settings{}, abundances), apex = Run(top, abundances);
  const std::vector<Row> averagedResults = averaged.Results(), apexResults = apex.Results();
  for (const Compound& c : SeenByBoth()) {
    const Row* a = ResultAt(averagedResults, *c.ms);
    const Row* t = ResultAt(apexResults, *c.ms);
    ASSERT_NE(a, nullptr) << c.name;
    ASSERT_NE(t, nullptr) << c.name;
    const MolecularWeight* wa = NearestWeight(*a, *c.mass);
    const MolecularWeight* wt = NearestWeight(*t, *c.mass);
    ASSERT_TRUE(wa != nullptr && wt != nullptr) << c.name;
    EXPECT_TRUE(MassWithinGoal(wt->weight, *c.mass)) << c.name << ": " << wt->weight;
    EXPECT_NE(wa->weight, wt->weight) << c.name;
  }
  // mw RT MASS ABUNDANCE, the same masses in both runs' order
  auto read = [](const std::string& out) {
    std::vector<std::pair<double, double>> masses;
    std::istringstream in(out);
    for (std::string word; in >> word;) {
      if (word != "mw") continue;
      double rt = 0, mass = 0, abundance = 0;
      in >> rt >> mass >> abundance;
      masses.emplace_back(mass, abundance);
    }
    return masses;
  };
  const auto a = read(averaged.out), t = read(apex.out);
  int compared = 0;
  for (const Compound& c : SeenByBoth()) {
    double sa = 0, st = 0;
    for (const auto& [mass, abundance] : a) sa += std::abs(mass - *c.mass) < 2 ? abundance : 0;
    for (const auto& [mass, abundance] : t) st += std::abs(mass - *c.mass) < 2 ? abundance : 0;
    ASSERT_GT(st, 0) << c.name;
    EXPECT_NEAR(sa / st, 0.81, 0.1) << c.name;
    ++compared;
  }
  EXPECT_EQ(compared, 5);
}

// Filtered raw data: on, the background before each peak is subtracted, and
// with it the reference ions sprayed all through the run; off, the
// reference ion 922.01 is among every result's ions (it stands above 20 % of
// each protein's base peak).
TEST_F(ProcessRun, FilteredRawDataSubtractsTheBackground) {
  Settings raw;
  raw.filtered = 0;
  for (const Row& row : Run(Settings{}).Results()) {
    EXPECT_FALSE(HasIonNear(row, 922.01)) << *row.msTime;
    EXPECT_FALSE(HasIonNear(row, 1221.99)) << *row.msTime;
    EXPECT_FALSE(HasWeightNear(row, 921.00)) << *row.msTime;
  }
  const std::vector<Row> results = Run(raw).Results();
  ASSERT_EQ(results.size(), 4u);
  for (const Row& row : results) EXPECT_TRUE(HasIonNear(row, 922.01)) << *row.msTime;
}

// The protein run from 2.40 min on (its scans from the 73rd, no UV trace,
// no index): ubiquitin's MS peak starts with the run.
std::filesystem::path RunFromUbiquitin(const std::filesystem::path& folder) {
  const std::string run = batch_test::ReadFile(ProteinRun());
  const std::string listStart = "<spectrumList count=\"271\" defaultDataProcessingRef=\"synthesis\">\n";
  const std::string spectrumEnd = "</spectrum>\n";
  const std::size_t list = run.find(listStart);
  EXPECT_NE(list, std::string::npos);
  // Where the spectrum after the one at `at` begins.
  auto next = [&](std::size_t at) { return run.find(spectrumEnd, at) + spectrumEnd.size(); };
  std::size_t from = list + listStart.size();
  for (int scan = 0; scan < 72; ++scan) from = next(from);
  std::size_t to = from;
  for (int scan = 0; scan < 28; ++scan) to = next(to);
  EXPECT_LE(to, run.find("</spectrumList>"));
  const std::size_t index = run.find("<indexedmzML");
  const std::string head = run.substr(0, index) + run.substr(run.find("<mzML"), list - run.find("<mzML"));
  const std::filesystem::path file = folder / "from-ubiquitin.mzML";
  batch_test::WriteFile(file, head + "<spectrumList count=\"28\" defaultDataProcessingRef=\"synthesis\">\n" +
                                  run.substr(from, to - from) + "</spectrumList>\n</run>\n</mzML>\n");
  return file;
}

// Filtered raw data on a peak that starts with the run: no spectra lie
// before it, which is said, and its spectrum is taken as read (the
// reference ions among its ions); its mass is still found.
TEST_F(ProcessRun, FilteredRawDataWithoutSpectraBeforeThePeakSaysSo) {
  const auto folder = std::filesystem::path(folders_.emplace_back(std::make_unique<profile_test::TempFolder>())->path());
  const Processed p = Process(folder, Settings{}, RunFromUbiquitin(folder));
  ASSERT_EQ(p.exit, 0) << p.err;
  EXPECT_NE(p.out.find("PROCESSRUN: the run has no UV trace ("), std::string::npos) << p.out;
  EXPECT_NE(p.out.find("PROCESSRUN: the peak at 2.57"), std::string::npos) << p.out;
  EXPECT_NE(p.out.find(" min starts with the run: no spectra before it to subtract\n"), std::string::npos) << p.out;
  const std::vector<Row> results = p.Results();
  ASSERT_EQ(results.size(), 1u) << p.out;
  EXPECT_TRUE(HasIonNear(results[0], 922.01));
  const MolecularWeight* w = NearestWeight(results[0], 8564.84);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(MassWithinGoal(w->weight, 8564.84)) << w->weight;
}

// Reportable ion abundance: at 99 % only the base peak and the states
// within 1 % of it (an envelope's top may hold two or three) are reported;
// at 20 % the weaker charge states too, every one of the 99 % ions among
// them.
TEST_F(ProcessRun, IonAbundanceSetsWhichIonsAreReported) {
  Settings strict;
  strict.ionPercent = 99;
  const std::vector<Row> some = Run(Settings{}).Results(), top = Run(strict).Results();
  ASSERT_EQ(some.size(), 4u);
  ASSERT_EQ(top.size(), 4u);
  for (std::size_t i = 0; i < top.size(); ++i) {
    EXPECT_GE(top[i].ions.size(), 1u) << *top[i].msTime;
    EXPECT_LE(top[i].ions.size(), 3u) << *top[i].msTime;
    EXPECT_GE(some[i].ions.size(), 5u) << *some[i].msTime;
    for (double ion : top[i].ions) EXPECT_TRUE(HasIonNear(some[i], ion, 0.005)) << ion << " at " << *top[i].msTime;
  }
}

// Run deconvolution: off, no result has a molecular weight.
TEST_F(ProcessRun, DeconvolutionOffGivesNoMolecularWeights) {
  Settings off;
  off.deconvolve = 0;
  const std::vector<Row> results = Run(off).Results();
  ASSERT_EQ(results.size(), 4u);
  for (const Row& row : results) {
    EXPECT_TRUE(row.molecularWeights.empty()) << *row.msTime;
    EXPECT_FALSE(row.ions.empty()) << *row.msTime;
  }
  for (const Row& row : Run(Settings{}).Results()) EXPECT_FALSE(row.molecularWeights.empty()) << *row.msTime;
}

// Text report to screen: on, a table of the peaks is printed, one line per
// result with its times, area and masses, and a line of its ions; off,
// nothing is printed.
TEST_F(ProcessRun, TextReportPrintsATableOfThePeaks) {
  Settings report;
  report.toScreen = 1;
  const Processed on = Run(report), off = Run(Settings{});
  EXPECT_EQ(off.out, "");
  EXPECT_NE(on.out.find("  Peak   UV min   MS min     MS area  Masses, Da (charges)\n"), std::string::npos) << on.out;
  EXPECT_NE(on.out.find("\n     1    2.300    2.5"), std::string::npos) << on.out;
  EXPECT_NE(on.out.find("  8564.8"), std::string::npos) << on.out;
  EXPECT_NE(on.out.find("(6+..13+)"), std::string::npos) << on.out;
  EXPECT_NE(on.out.find("ions (m/z):"), std::string::npos) << on.out;
  EXPECT_NE(on.out.find("the UV peak at 0.85"), std::string::npos) << on.out;
  EXPECT_EQ(on.rows.size(), off.rows.size());
}

// The text report's head says how the peaks were matched, the alignment in
// force in words (the record's alignKind, alignShift and alignStretch), and
// only where UV peaks were matched does it list those that found no MS
// peak.
TEST_F(ProcessRun, TextReportSaysHowThePeaksWereMatched) {
  struct Case {
    const char* name;
    int useLcMs, align;
    double stretchMs;
    const char* head;
    bool listsUnmatched;
  };
  const Case cases[] = {
      {"stretched", 1, 1, 7.22,
       "  the UV peaks matched to the MS peaks within 1 % of the UV time, the MS times aligned by -0.270 min and "
       "stretched by 0.9899\n",
       true},
      {"shifted", 1, 1, -1,
       "  the UV peaks matched to the MS peaks within 1 % of the UV time, the MS times aligned by -0.270 min\n", true},
      {"as recorded", 1, 0, 7.22,
       "  the UV peaks matched to the MS peaks within 1 % of the UV time, the MS times not aligned\n", true},
      {"MS alone", 0, 1, 7.22, "  the MS peaks alone\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings settings;
    settings.toScreen = 1;
    settings.useLcMs = c.useLcMs;
    settings.align = c.align;
    settings.stretchMs = c.stretchMs;
    const Processed p = Run(settings);
    EXPECT_NE(p.out.find(c.head), std::string::npos) << p.out;
    EXPECT_EQ(p.out.find("the UV peak at 0.850 min has no MS peak within 1 % of the UV time\n") != std::string::npos,
              c.listsUnmatched)
        << p.out;
  }
}

// Run Sorvex: the companion application is not part of this system; asked
// for (where the installation names its folder, else the option stays
// off), the output says it was not run, and the results are the same.
TEST_F(ProcessRun, SorvexIsNotRunAndTheOutputSaysSo) {
  Settings sorvex;
  sorvex.sorvex = 1;
  const Processed asked = Run(sorvex), not_asked = Run(Settings{});
  EXPECT_EQ(asked.out,
            "PROCESSRUN: Sorvex was not run on mix.svx: the companion application is not part of this system\n");
  EXPECT_EQ(not_asked.out, "");
  EXPECT_EQ(asked.rows.size(), not_asked.rows.size());
}

// A run whose UV detector is a diode array: the trace is made at 280 nm,
// and the same compounds are matched at the same times.
TEST_F(ProcessRun, DiodeArraySpectraGiveTheUvTrace) {
  const std::filesystem::path run = DiodeArrayRun();
  if (run.empty()) GTEST_SKIP() << "python3 is needed to write the diode-array run";
  const auto folder = std::filesystem::path(folders_.emplace_back(std::make_unique<profile_test::TempFolder>())->path());
  const Processed p = Process(folder, Settings{}, run);
  ASSERT_EQ(p.exit, 0) << p.err;
  const std::vector<Row> results = p.Results();
  EXPECT_EQ(results.size(), 4u);
  for (const Compound& c : SeenByBoth()) {
    const Row* row = ResultAt(results, *c.ms);
    ASSERT_NE(row, nullptr) << c.name;
    ASSERT_TRUE(row->lcTime) << c.name;
    EXPECT_NEAR(*row->lcTime, *c.uv, 0.03) << c.name;
  }
}

// What PROCESSRUN records of each result, for the report: its time, its
// LC peak (the one in the results file's LC columns; none with the MS
// peaks alone), and the spectrum's ranges, which read again give the
// result's ions, every one to its m/z; the background range only where it
// was subtracted, just before the spectrum's; at the peak top the apex's
// scan alone (the run has one every 2 s); and the alignment it matched with.
TEST_F(ProcessRun, TheRecordOfEachResultReadsBackItsSpectrum) {
  const std::string readBack =
      "PRINT \"align\", alignKind, alignShift, alignStretch\n"
      "PRINT \"records\", LEN(resultRt), tic.NUMRETRESULTS()\n"
      "FOR n = 1 TO LEN(resultRt)\n"
      "  IF resultBgTo[n] > resultBgFrom[n] THEN\n"
      "    LOADMS s, runfile$, resultFrom[n], resultTo[n], resultBgFrom[n], resultBgTo[n]\n"
      "  ELSE\n"
      "    LOADMS s, runfile$, resultFrom[n], resultTo[n]\n"
      "  ENDIF\n"
      "  GETRETRESULT tic, n, rt, ab, nmw, nion\n"
      "  base = 0\n"
      "  FOR k = 1 TO s.GETNUMPEAKS()\n"
      "    base = MAX(base, s.PEAKABUNDANCE(k))\n"
      "  NEXT\n"
      "  count = 0\n"
      "  same = 0\n"
      "  FOR k = 1 TO s.GETNUMPEAKS()\n"
      "    IF s.PEAKABUNDANCE(k) >= 0.2 * base THEN\n"
      "      count = count + 1\n"
      "      FOR i = 1 TO nion\n"
      "        ion = tic.GETIONITEM(rt, i)\n"
      "        IF ABS(ion[1] - s.PEAKMZ(k)) < 0.00005 THEN\n"
      "          same = same + 1\n"
      "        ENDIF\n"
      "      NEXT\n"
      "    ENDIF\n"
      "  NEXT\n"
      "  PRINT \"record\", resultRt[n], resultLcPeak[n], resultLcTime[n], resultFrom[n], resultTo[n], "
      "resultBgFrom[n], resultBgTo[n], nion, count, same\n"
      "NEXT\n";
  struct Case {
    const char* what;
    Settings settings;
    int alignKind;
  };
  Settings raw, top, msAlone;
  raw.filtered = 0;
  top.halfHeight = 0;
  msAlone.useLcMs = 0;
  for (const Case& c : {Case{"the example's options", Settings{}, 2}, Case{"raw data", raw, 2},
                        Case{"peak top", top, 2}, Case{"the MS peaks alone", msAlone, 0}}) {
    SCOPED_TRACE(c.what);
    const Processed p = Run(c.settings, readBack);
    const std::vector<Row> results = p.Results();
    std::istringstream out(p.out);
    std::vector<std::vector<double>> records;
    for (std::string word; out >> word;) {
      if (word == "align") {
        double kind = -1, shift = 0, stretch = 0;
        out >> kind >> shift >> stretch;
        EXPECT_EQ(kind, c.alignKind);
        if (c.alignKind == 2) {
          EXPECT_NEAR(shift, -0.270, 0.0005);
          EXPECT_NEAR(stretch, 0.9899, 0.00005);
        }
      } else if (word == "records") {
        double length = 0, count = 0;
        out >> length >> count;
        EXPECT_EQ(length, count);
        EXPECT_EQ(length, static_cast<double>(results.size()));
      } else if (word == "record") {
        std::vector<double>& r = records.emplace_back(10);
        for (double& value : r) out >> value;
      }
    }
    ASSERT_FALSE(records.empty()) << p.out;
    ASSERT_EQ(records.size(), results.size()) << p.out;
    for (std::size_t n = 0; n < records.size(); ++n) {
      const std::vector<double>& r = records[n];
      const Row& row = results[n];
      SCOPED_TRACE(*row.msTime);
      EXPECT_NEAR(r[0], *row.msTime, 1e-6);
      if (c.settings.useLcMs) {
        EXPECT_GT(r[1], 0);
        ASSERT_TRUE(row.lcTime);
        EXPECT_NEAR(r[2], *row.lcTime, 1e-6);
      } else {
        EXPECT_EQ(r[1], 0);
      }
      EXPECT_LE(r[3], r[0]);
      EXPECT_GE(r[4], r[0]);
      if (c.settings.halfHeight) {
        EXPECT_GT(r[4] - r[3], 0.1);
      } else {
        EXPECT_NEAR(r[4] - r[3], 2.0 / 60, 0.002);
      }
      if (c.settings.filtered) {
        EXPECT_LT(r[5], r[6]);
        EXPECT_LE(r[6], r[3]);
      } else {
        EXPECT_EQ(r[5], -1);
        EXPECT_EQ(r[6], -1);
      }
      // The spectrum read again gives the result's ions, each to its m/z.
      EXPECT_GT(r[7], 0);
      EXPECT_EQ(r[8], r[7]);
      EXPECT_EQ(r[9], r[7]);
      EXPECT_EQ(static_cast<std::size_t>(r[7]), row.ions.size());
    }
  }
}

// A run without a UV trace (the first example's): PROCESSRUN says so and
// takes the MS peaks alone; the file's LC columns are empty.
TEST_F(ProcessRun, RunWithoutUvTakesTheMsPeaks) {
  const auto folder = std::filesystem::path(folders_.emplace_back(std::make_unique<profile_test::TempFolder>())->path());
  Settings s;
  s.deconvolve = 0;
  const Processed p =
      Process(folder, s, std::filesystem::path(QUILLET_SOURCE_DIR) / "examples" / "data" / "lcms-run.mzML",
              "PRINT lc.GETNUMPEAKS(), tic.NUMRETRESULTS()\n");
  ASSERT_EQ(p.exit, 0) << p.err;
  EXPECT_NE(p.out.find("PROCESSRUN: the run has no UV trace ("), std::string::npos) << p.out;
  EXPECT_NE(p.out.find("0 8\n"), std::string::npos) << p.out;
  ASSERT_EQ(p.Results().size(), 8u);
  for (const Row& row : p.rows) {
    EXPECT_TRUE(row.msTime);
    EXPECT_FALSE(row.lcTime);
  }
}

}  // namespace
}  // namespace processing_test

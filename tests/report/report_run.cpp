/*
 * Builds a macro in a folder of its own, runs the host on it through the shell and turns the PDF
 * it leaves into text a test can compare. The input is either the shipped protein run or tables
 * computed here, whose masses, ions and areas the small functions near the end compute again as
 * expected values. Both print functions make the folder first, write or copy the inputs, then hand
 * a command line to Finished, which collects exit code, error output, page texts and page sizes.
 * The query functions work on that result, some by reopening files in its folder, so they must run
 * before the same test prints again.
 */
#include "report_run.hpp"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "pdf_pages.hpp"

namespace report_test {
namespace {

namespace fs = std::filesystem;

// Shared by the trace's peak shape and by Area, so that the areas in the peak table agree with the
// curve in the trace table.
constexpr double kSigmaSeconds = 3.0;

// A file that can't be opened reads as an empty string, so a missing stderr.txt looks like an
// empty one.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The temporary stream closes at the end of the statement, so the text is in the file before the
// host is started. An existing file is replaced.
void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// A chromatogram as its two tables: Gaussian peaks at `times` of `heights`
// on a flat baseline, a point a second over the run.
void WriteChromatogram(const fs::path& folder, const std::string& name, const std::vector<double>& times,
                       const std::vector<double>& heights, double baseline) {
  std::ostringstream trace, peaks;
  // The default of six digits would write the first MS peak's area, 3007953.93, as 3.00795e+06.
  // AbundanceOf repeats this precision and must change with it.
  trace.precision(10);
  peaks.precision(10);
  trace << "time_min,intensity\n";
  // Both ends get a point: 9.75 min is 585 s, hence 586 points. Rounding keeps a product just
  // under 585 from losing the last one.
  const int points = static_cast<int>(std::lround((kRunEnd - kRunStart) * 60)) + 1;
  for (int i = 0; i < points; ++i) {
    const double t = kRunStart + i / 60.0;
    double value = baseline;
    for (std::size_t k = 0; k < times.size(); ++k) {
      // Times are in minutes and the width in seconds, hence the 60. A point 3 s from the peak has
      // z = 1 and gets about 0.61 of the height.
      const double z = (t - times[k]) * 60 / kSigmaSeconds;
      value += heights[k] * std::exp(-0.5 * z * z);
    }
    trace << t << ',' << value << '\n';
  }
  peaks << "rt_min,area,abundance\n";
  for (std::size_t k = 0; k < times.size(); ++k)
    peaks << times[k] << ',' << Area(heights[k]) << ',' << heights[k] << '\n';
  Write(folder / (name + "-trace.csv"), trace.str());
  Write(folder / (name + "-peaks.csv"), peaks.str());
}

// The stand-in for the processing, as a macro of the run's folder.
constexpr char kStandIn[] = R"(; A stand-in for the processing: the run's chromatograms from tables, and a
; result at each MS peak with the masses and ions the test knows. Its
; abundance stands far above the trace, as the processing's areas do: half
; the peak's area, so that the text report's abundance and area differ.
; `recorded`: it leaves the record PROCESSRUN leaves of its results: each
; matched to the LC peak after it (the void peak is the first), its
; spectrum the mean from 0.05 min before to 0.05 min after its time less the
; background from 0.35 to 0.2 min before it, and the MS times moved by
; -0.07 min and stretched by 1.
SUB STANDIN(run$, known, recorded)
  IF known THEN
    runfile$ = run$
  ENDIF
  LOADCGRAM tic, "tic-peaks.csv", "tic-trace.csv"
  LOADCGRAM lc, "lc-peaks.csv", "lc-trace.csv"
  LCMSDescription tic, "stand-in run TIC"
  LCMSDescription lc, "stand-in run UV 280 nm"
  FOR j = 1 TO tic.GETNUMPEAKS()
    t = tic.PEAKTIME(j)
    ADDRETRESULT tic, t, tic.PEAKAREA(j) / 2
    ADDMWITEM tic, t, 10000 * j + 0.3, 4 + j, 10 + j, 5000 * j
    ADDMWITEM tic, t, 500 * j + 0.5, 1, 1, 100 * j
    ADDIONITEM tic, t, 400 + j + 0.1234, 7000 * j
    ADDIONITEM tic, t, 300 + j + 0.5678, 3000 * j
  NEXT
  IF recorded THEN
    n = tic.GETNUMPEAKS()
    resultRt = ARRAY(n)
    resultLcPeak = ARRAY(n)
    resultLcTime = ARRAY(n)
    resultLcArea = ARRAY(n)
    resultFrom = ARRAY(n)
    resultTo = ARRAY(n)
    resultBgFrom = ARRAY(n)
    resultBgTo = ARRAY(n)
    FOR j = 1 TO n
      t = tic.PEAKTIME(j)
      resultRt[j] = t
      resultLcPeak[j] = j + 1
      resultLcTime[j] = lc.PEAKTIME(j + 1)
      resultLcArea[j] = lc.PEAKAREA(j + 1)
      resultFrom[j] = t - 0.05
      resultTo[j] = t + 0.05
      resultBgFrom[j] = t - 0.35
      resultBgTo[j] = t - 0.2
    NEXT
    alignKind = 2
    alignShift = -0.07
    alignStretch = 1
  ENDIF
ENDSUB
)";

// Works only inside a running test, whose name it takes. Clearing the folder keeps a PDF of an
// earlier run from being read as this one's; a second call in the same test deletes what the first
// left.
fs::path FreshFolder() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  fs::path folder = fs::path(REPORT_BUILD_DIR) / "runs" / (std::string(test->test_suite_name()) + "." + test->name());
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

void WriteRun(const fs::path& folder) {
  std::vector<double> ms(std::begin(kMsPeaks), std::end(kMsPeaks));
  std::vector<double> uv = {kVoidPeak};
  std::vector<double> uvHeights = {20};
  for (std::size_t k = 0; k < ms.size(); ++k) {
    uv.push_back(ms[k] - kUvDelay);
    uvHeights.push_back(kMsHeights[k] / 10000);
  }
  WriteChromatogram(folder, "tic", ms, std::vector<double>(std::begin(kMsHeights), std::end(kMsHeights)), 2000);
  WriteChromatogram(folder, "lc", uv, uvHeights, 0.5);
  Write(folder / "standin.mac", kStandIn);
  // Throws if the link already exists, so the folder must be fresh.
  fs::create_symlink(fs::path(QUILLET_SOURCE_DIR) / "examples" / "data" / "lcms-run.mzML", folder / "run.mzML");
}

// A paragraph wraps where the page's width ends: its words are compared,
// not its line ends.
std::string OneSpaced(const std::string& text) {
  // Runs of blanks become one space and leading ones vanish, but a trailing one stays: "\n a \n
  // b\n" gives "a b ".
  std::string spaced;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\f';
    if (!blank) {
      spaced += c;
    } else if (!spaced.empty() && spaced.back() != ' ') {
      spaced += ' ';
    }
  }
  return spaced;
}

std::vector<std::string> PageSizes(const fs::path& pdf, int pages) {
  std::vector<std::string> sizes;
  std::istringstream lines(quillet::test::CommandOutput("pdfinfo -f 1 -l " + std::to_string(pages) + " '" +
                                                        pdf.string() + "' 2>/dev/null"));
  for (std::string line; std::getline(lines, line);) {
    // "Page    1 size: 842 x 595 pts (A4)"
    if (line.rfind("Page ", 0) != 0 || line.find(" size:") == std::string::npos) continue;
    // The first colon is the one after "size", and the padding behind it is skipped. Other lines
    // about a page, such as its rotation, were passed over above.
    const std::size_t start = line.find_first_not_of(' ', line.find(':') + 1);
    sizes.push_back(line.substr(start));
  }
  return sizes;
}

// Runs `command` (the host in `folder`, its output into stdout.txt and
// stderr.txt), then reads back the document it printed at `pdf`.
Printed Finished(const std::string& command, const fs::path& folder, const fs::path& pdf) {
  // This is a wait status, not an exit code, so it is unpacked below; -1 stands for a command that
  // did not exit normally.
  const int status = std::system(command.c_str());
  Printed printed;
  printed.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  printed.err = ReadAll(folder / "stderr.txt");
  printed.folder = folder;
  printed.pdf = pdf;
  // Without a PDF the pages and sizes stay empty, while the exit code and error text are already
  // set for tests of failing runs.
  if (!fs::exists(printed.pdf)) return printed;
  const int pages = quillet::test::ReadPdfInfo(printed.pdf.string()).pages;
  for (int page = 1; page <= pages; ++page)
    printed.pages.push_back(OneSpaced(quillet::test::PdfText(printed.pdf.string(), page)));
  printed.sizes = PageSizes(printed.pdf, pages);
  return printed;
}

}  // namespace

double LargerMass(int j) { return 10000.0 * j + 0.3; }
double SmallerMass(int j) { return 500.0 * j + 0.5; }
double LargerIon(int j) { return 400 + j + 0.1234; }
double SmallerIon(int j) { return 300 + j + 0.5678; }

// The integral of a Gaussian over time in seconds: height times sigma times the root of 2 pi,
// about 7.52 times the height.
double Area(double height) { return height * kSigmaSeconds * std::sqrt(2 * M_PI); }
// As the table holds the area (10 digits) and ADDRETRESULT rounds it.
double AbundanceOf(int j) {
  // Goes through text to lose the same digits as the table. For j = 1, 3007953.93 halves to
  // 1503976.965 and rounds to 1503977.
  std::ostringstream written;
  written.precision(10);
  written << Area(kMsHeights[j - 1]);
  return std::floor(std::stod(written.str()) / 2 + 0.5);
}

std::string Label(int j) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f M*", LargerMass(j));
  return text;
}

// With `protein` set, PrintReport ignores `runFileKnown` and `recorded`; orientation and parts
// keep their defaults.
Report ProteinReport() {
  Report report;
  report.protein = true;
  report.runOptions = "1, 1, 1, 1, 1, 0, 1, 20, 0, 1, 0, \"\", 1";
  report.peakAlignment = "2.57, 2.30, 0.2, 7.22, 6.90, 0.2, 0";
  return report;
}

Printed PrintReport(const Report& report) {
  const fs::path folder = FreshFolder();
  std::ostringstream macro;
  // Instrument 1 offers deconvolution (korvane.ini in the INI folder).
  Write(folder / "korvane.ini", "[PCS,1]\nMS_ES=1\n");
  if (report.protein) {
    macro << "INCLUDE \"lcms-process.mac\"\nINCLUDE \"lcms-report.mac\"\n";
  } else {
    WriteRun(folder);
    macro << "INCLUDE \"lcms-report.mac\"\nINCLUDE \"standin.mac\"\n";
  }
  // The options are set before the processing is called, in both branches.
  macro << "LCMSSetRunOptions " << report.runOptions << "\n"
        << "LCMSSetPkAlign " << report.peakAlignment << "\n";
  if (report.protein) {
    macro << "CALL PROCESSRUN(\"" << (fs::path(QUILLET_SOURCE_DIR) / "examples" / "data" / "protein-mix.mzML").string()
          << "\", \"run\")\n";
  } else {
    // The flags go into the macro as numbers; the defaults give CALL STANDIN("run.mzML", 1, 1).
    macro << "CALL STANDIN(\"run.mzML\", " << (report.runFileKnown ? 1 : 0) << ", " << (report.recorded ? 1 : 0)
          << ")\n";
  }
  // The extra lines run once the results exist and before the report is printed, so a test can
  // alter the results here. When empty they leave a blank line.
  macro << report.afterProcessing << "\n"
        << "LCMSSetRptOptions " << report.orientation << ", [" << report.parts << "], 0\n"
        << "CALL PRINTREPORT(\"run\")\n";
  Write(folder / "report.mac", macro.str());
  // The application's folder is the run's, so the run options find no
  // Sorvex and say nothing of it.
  const std::string command = "cd '" + folder.string() + "' && '" QUILLET_HOST_PATH "' run report.mac --set '_EXEPATH$=" +
                              folder.string() + "/' --set '_APPNAME$=APP' --ini-dir '" + folder.string() +
                              "' --set _INSTNUM=1" + (report.language.empty() ? "" : " --lang " + report.language) +
                              " >stdout.txt 2>stderr.txt";
  return Finished(command, folder, folder / "run-report.pdf");
}

// The example macro is run from the source tree, but the working folder is the fresh one, where
// its PDF is looked for.
Printed PrintExample() {
  const fs::path folder = FreshFolder();
  const fs::path source = QUILLET_SOURCE_DIR;
  fs::copy_file(source / "examples" / "korvane.ini", folder / "korvane.ini");
  const std::string command = "cd '" + folder.string() + "' && '" QUILLET_HOST_PATH "' run '" +
                              (source / "examples" / "protein-report.mac").string() + "' --ini-dir '" +
                              folder.string() + "' --set _INSTNUM=1 --set '_APPNAME$=QUILLETHOST' --set '_EXEPATH$=" +
                              folder.string() + "/' >stdout.txt 2>stderr.txt";
  Printed printed = Finished(command, folder, folder / "protein-mix-report.pdf");
  printed.out = ReadAll(folder / "stdout.txt");
  return printed;
}

std::vector<quillet_host::ResultsRow> ProcessedRows(const Printed& printed, const std::string& results) {
  auto read = quillet_host::ReadResultsFile((printed.folder / results).string());
  if (const auto* error = std::get_if<quillet_host::ResultsFileError>(&read)) {
    // Marks the test failed without stopping it, so the caller goes on with no rows.
    ADD_FAILURE() << error->message;
    return {};
  }
  return std::get<quillet_host::ResultsTable>(read).rows;
}

std::vector<int> PagesWith(const Printed& printed, const std::string& part) {
  std::vector<int> found;
  for (std::size_t i = 0; i < printed.pages.size(); ++i) {
    // Page texts are single-spaced, so `part` must be too. It is found across a line break but not
    // across a page break.
    if (printed.pages[i].find(part) != std::string::npos) found.push_back(static_cast<int>(i));
  }
  return found;
}

std::vector<std::string> LaidOutLines(const Printed& printed, int page) {
  std::vector<std::string> lines;
  // Reads the PDF again because the stored page texts have lost their line ends. PdfText counts
  // pages from 1.
  std::istringstream text(quillet::test::PdfText(printed.pdf.string(), page + 1, /*layout=*/true));
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

}  // namespace report_test

// LCMS_WRITERESULTS through the loaded plug-in, as a macro calls it, on
// 25,000 results with 3 MW items and 3 ions each merged with 25,000 LC
// peaks, and on 4 times the results (100,000), against
//   - the floor: the same file made by formatting the same values with
//     std::to_chars into one buffer and writing it once, made to last as
//     the command makes it (a temporary file flushed to disk, renamed over
//     the old one, the folder flushed: floor_text.cpp); the same made with
//     snprintf, and without the flushes, are printed beside it,
//   - Python's configparser doing the same job (configparser_turns.py).
// And the memory the command takes: the peak of the process's resident
// set while it runs, above what it held before (the loaded results), against
// the file's size.
// They take turns in one run: several rounds, the order rotating from one
// round to the next, so that none of them always runs first or after
// another. Prints min and median of each, and the ratios at the median;
// checks that the plug-in's file is the floor's byte for byte and that
// configparser wrote the same keys. Exit status 1 when a target is missed.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "floor_text.hpp"
#include "host/objects.hpp"
#include "host/plugin.hpp"
#include "host/processor.hpp"

// Builds a plug-in session full of made-up results and keeps the same values as plain arrays, so
// that two independent writers can be timed and their files compared. Run owns the session, its
// command arguments and the arrays; it times the command, and FormatFloor merges the arrays into
// the expected text. PythonTurns drives the child process over two pipes, and TakeTurns collects
// seconds from callables that hide which contender runs. Run::Open must come first, and the
// command must have written its file before the comparison and before the child starts. The larger
// size runs in a second session, after the first is gone.
extern char** environ;

namespace {

using namespace bench::resultsfile;
using Clock = std::chrono::steady_clock;
constexpr int kLcPeaks = 25000;
// Odd, so that the median is a measured round: index 7 / 2 = 3 has three values on either side.
constexpr int kRounds = 7;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Reads the peaks back from the data object instead of repeating the formulas that made them, so
// the floor formats the numbers as the record holds them, with whatever rounding that brings.
std::vector<Peak> ReadPeaks(host::CommandProcessor& p, const host::ObjectRef& cg) {
  const hostapi::CDataObject* data = p.DataOf(cg.get());
  std::vector<Peak> peaks;
  // Peak numbers start at 1 and are cut to 16 bits, so a set of more than 65535 peaks would wrap
  // round to wrong ones; Open keeps both sets within that.
  for (std::size_t j = 1; j <= data->GetPeakCount(); ++j) {
    hostapi::PeakRecord r{};
    data->GetPeak(static_cast<std::uint16_t>(j), &r);
    // The record's position is in milliseconds; 960 becomes 0.016 minutes.
    peaks.push_back({hostapi::PeakPosition(r) / 60000.0, hostapi::PeakArea(r)});
  }
  return peaks;
}

// Binary mode keeps the CR LF pairs for the comparison. A file that cannot be opened gives an
// empty string, which then differs from the floor's text.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

hostapi::Status Call(host::CommandProcessor& p, const char* name, std::vector<hostapi::OBJ_BASECLASS*> fixed,
                     std::initializer_list<double> numbers) {
  // Holds the number objects until the command returns, since the argument list has just their raw
  // pointers.
  std::vector<host::ObjectRef> keep;
  for (double x : numbers) {
    keep.push_back(p.MakeNumber(x));
    fixed.push_back(keep.back().get());
  }
  return p.CallCommand(name, fixed);
}

// A session holding `results` results on an MS chromatogram and the LC
// chromatogram, with the same values as plain arrays for the floor.
struct Run {
  // Declared first and so destroyed last: the object references below are released while the
  // session still exists.
  host::Session session;
  host::ObjectRef ms, lc, file, tolerance, unused;
  Values values;
  std::string path;

  bool Open(int results, const std::string& filePath) {
    const std::string plugin = host::PluginPathFromEnvironment(QUILLET_PLUGIN_PATH);
    if (session.Open(plugin) != hostapi::kOk) {
      std::fprintf(stderr, "the plug-in %s did not connect\n", plugin.c_str());
      return false;
    }
    host::CommandProcessor& p = session.processor();
    host::DataSet msSet;
    for (int i = 1; i <= std::min(results, 65535); ++i) {
      msSet.peaks.push_back(host::ChromatogramPeak(ResultTime(i), MsArea(i), 1.0));
    }
    host::DataSet lcSet;
    for (int k = 1; k <= kLcPeaks; ++k) lcSet.peaks.push_back(host::ChromatogramPeak(k * 0.008, LcArea(k), 1.0));
    ms = p.MakeChromatogram(std::move(msSet));
    lc = p.MakeChromatogram(std::move(lcSet));
    for (int i = 1; i <= results; ++i) {
      const double rt = ResultTime(i);
      values.resultTimes.push_back(rt);
      if (Call(p, "ADDRETRESULT", {ms.get()}, {rt, 1000.0}) != 0) return false;
      for (int k = 0; k < kItems; ++k) {
        if (Call(p, "ADDMWITEM", {ms.get()}, {rt, Mw(i - 1, k), 1.0 * k, k + 2.0, 10.0 + k}) != 0) return false;
        if (Call(p, "ADDIONITEM", {ms.get()}, {rt, Ion(i - 1, k), 20.0 + k}) != 0) return false;
      }
    }
    for (const Peak& peak : ReadPeaks(p, ms)) values.msAreas.push_back(peak.area);
    values.lc = ReadPeaks(p, lc);
    path = filePath;
    file = p.MakeString(path);
    tolerance = p.MakeNumber(kTolerance);
    unused = p.MakeNumber(0);
    return true;
  }

  // Times the command call alone. A failure ends the process, so no failed call gets into the
  // medians.
  double Plugin() {
    const auto start = Clock::now();
    const hostapi::Status s = session.processor().CallCommand(
        "LCMS_WRITERESULTS",
        std::vector<hostapi::OBJ_BASECLASS*>{file.get(), ms.get(), lc.get(), lc.get(), tolerance.get(), unused.get()});
    const double seconds = Seconds(Clock::now() - start);
    if (s != 0) {
      std::fprintf(stderr, "LCMS_WRITERESULTS failed with %u\n", s);
      std::exit(1);
    }
    return seconds;
  }

  double Floor(bool lasting, std::string* text = nullptr, bool toChars = false) {
    const auto start = Clock::now();
    const FloorText bytes = FormatFloor(values, toChars);
    if (!WriteFloorFile(path + ".floor", bytes, lasting)) {
      std::fprintf(stderr, "the floor's file could not be written\n");
      std::exit(1);
    }
    const double seconds = Seconds(Clock::now() - start);
    if (text != nullptr) *text = bytes.Whole();
    return seconds;
  }
};

// configparser_turns.py as a child process: one line out, one answer back.
class PythonTurns {
 public:
  // The plug-in's file must exist by now, as its path is handed to the script as its argument.
  bool Start(const std::string& pluginFile) {
    int toChild[2];
    int fromChild[2];
    if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    // The child must not keep the parent's pipe ends: holding its own input open for writing, it
    // would not see the end of input. The parent drops the child's ends below for the same reason,
    // so that its read ends if the child dies.
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    std::string python = RESULTS_BENCH_PYTHON;
    std::string script = RESULTS_BENCH_SCRIPT;
    std::string file = pluginFile;
    char* argv[] = {python.data(), script.data(), file.data(), nullptr};
    const int rc = posix_spawn(&pid_, python.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    if (rc != 0) return false;
    out_ = ::fdopen(toChild[1], "w");
    in_ = ::fdopen(fromChild[0], "r");
    return out_ != nullptr && in_ != nullptr;
  }
  ~PythonTurns() {
    // Closed before the wait, which gives the child the end of its input. Waiting first could
    // leave both processes waiting for each other.
    if (out_ != nullptr) std::fclose(out_);
    if (in_ != nullptr) std::fclose(in_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  // Seconds of one turn; negative when its file differed from the plug-in's.
  double Turn(const std::string& path) {
    std::fprintf(out_, "%s\n", path.c_str());
    // A stream on a pipe is fully buffered; without the flush the path would stay in this process
    // and the read below would wait for ever.
    std::fflush(out_);
    char line[64] = {};
    if (std::fgets(line, sizeof line, in_) == nullptr) {
      std::fprintf(stderr, "configparser_turns.py ended early\n");
      std::exit(1);
    }
    if (std::string(line).rfind("differs", 0) == 0) return -1;
    // The seconds come from the child's answer, so the pipe traffic is not part of the figure
    // measured here.
    return std::strtod(line, nullptr);
  }

 private:
  pid_t pid_ = -1;
  FILE* out_ = nullptr;
  FILE* in_ = nullptr;
};

// A figure of /proc/self/status in bytes ("VmRSS", "VmHWM").
double StatusBytes(const std::string& name) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(name + ":", 0) == 0) return std::strtod(line.c_str() + name.size() + 1, nullptr) * 1024.0;
  }
  return -1;
}

// The peak of the resident set during one call of the command, above the
// resident set before it; -1 when the peak cannot be reset.
double PeakAbove(Run& run) {
  {
    std::ofstream reset("/proc/self/clear_refs");
    reset << "5";  // the peak starts again from the present resident set
    if (!reset) return -1;
  }
  const double before = StatusBytes("VmRSS");
  run.Plugin();
  return StatusBytes("VmHWM") - before;
}

struct Series {
  const char* name;
  std::function<double()> turn;
  std::vector<double> seconds;
  double Min() const { return *std::min_element(seconds.begin(), seconds.end()); }
  double Median() const {
    std::vector<double> s = seconds;
    std::sort(s.begin(), s.end());
    return s[s.size() / 2];
  }
};

// Each round runs every series once, starting one further along each time.
void TakeTurns(std::vector<Series>& series) {
  for (int r = 0; r < kRounds; ++r) {
    for (std::size_t i = 0; i < series.size(); ++i) {
      // With five series, round 0 runs 0 1 2 3 4 and round 1 runs 1 2 3 4 0; with two, the order
      // simply alternates.
      Series& s = series[(static_cast<std::size_t>(r) + i) % series.size()];
      s.seconds.push_back(s.turn());
    }
  }
}

void Print(const std::vector<Series>& series) {
  for (const Series& s : series) {
    std::printf("  %-34s min %8.1f ms   median %8.1f ms\n", s.name, s.Min() * 1000, s.Median() * 1000);
  }
}

}  // namespace

// Argument: a folder for the files (default: the system's temporary folder).
int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : "/tmp";
  const std::string path = folder + "/quillet-resultsfile-bench.ini";
  const std::string path4 = folder + "/quillet-resultsfile-bench-4x.ini";
  bool sameBytes = true;
  bool pythonSame = true;
  double plugin = 0, floor = 0, python = 0, plugin4 = 0, floor4 = 0, memory = 0;
  std::size_t bytes = 0;
  {
    Run run;
    if (!run.Open(25000, path)) return 1;
    run.Plugin();
    std::string floorText;
    run.Floor(true, &floorText, true);
    const std::string written = ReadFile(path);
    std::string snprintfText;
    run.Floor(true, &snprintfText);
    sameBytes = written == floorText && snprintfText == floorText;
    bytes = written.size();
    PythonTurns py;
    if (!py.Start(path)) {
      std::fprintf(stderr, "python3 could not be started\n");
      return 1;
    }
    std::vector<Series> series = {
        {"LCMS_WRITERESULTS", [&] { return run.Plugin(); }, {}},
        {"floor (to_chars, 1 write, fsyncs)", [&] { return run.Floor(true, nullptr, true); }, {}},
        {"floor without fsyncs", [&] { return run.Floor(false, nullptr, true); }, {}},
        {"floor made with snprintf, fsyncs", [&] { return run.Floor(true); }, {}},
        {"configparser", [&] {
           const double s = py.Turn(path + ".python");
           if (s < 0) pythonSame = false;
           return std::fabs(s);
         }, {}},
    };
    TakeTurns(series);
    std::printf("25000 results x 3 MW x 3 ions, %d LC peaks: %zu bytes, %d rounds, order rotating\n", kLcPeaks,
                bytes, kRounds);
    Print(series);
    plugin = series[0].Median();
    floor = series[1].Median();
    python = series[4].Median();
    std::printf("  plug-in / floor without fsyncs     %.2f (at the median)\n", plugin / series[2].Median());
    std::printf("  plug-in / floor made with snprintf %.2f (at the median)\n", plugin / series[3].Median());
    ::unlink((path + ".floor").c_str());
    ::unlink((path + ".python").c_str());
    ::unlink(path.c_str());
  }
  {
    Run run;
    if (!run.Open(100000, path4)) return 1;
    run.Plugin();
    std::string floorText;
    run.Floor(true, &floorText, true);
    const std::string written = ReadFile(path4);
    sameBytes = sameBytes && written == floorText;
    memory = PeakAbove(run) / static_cast<double>(written.size());
    std::vector<Series> series = {
        {"LCMS_WRITERESULTS, 4x results", [&] { return run.Plugin(); }, {}},
        {"floor (to_chars), 4x results", [&] { return run.Floor(true, nullptr, true); }, {}},
    };
    TakeTurns(series);
    std::printf("100000 results: %zu bytes\n", written.size());
    Print(series);
    plugin4 = series[0].Median();
    floor4 = series[1].Median();
    ::unlink((path4 + ".floor").c_str());
    ::unlink(path4.c_str());
  }

  struct Check {
    char text[120];
    bool ok;
  };
  std::vector<Check> checks(7);
  std::snprintf(checks[0].text, sizeof checks[0].text, "plug-in / to_chars floor, 25,000    = %5.2f  (limit <= 1.3)",
                plugin / floor);
  checks[0].ok = plugin / floor <= 1.3;
  std::snprintf(checks[1].text, sizeof checks[1].text, "plug-in / to_chars floor, 100,000   = %5.2f  (limit <= 1.3)",
                plugin4 / floor4);
  checks[1].ok = plugin4 / floor4 <= 1.3;
  std::snprintf(checks[2].text, sizeof checks[2].text, "peak memory above the data / file   = %5.2f  (limit <= 1.5)",
                memory);
  checks[2].ok = memory >= 0 && memory <= 1.5;
  std::snprintf(checks[3].text, sizeof checks[3].text, "configparser / plug-in              = %5.2f  (limit >= 8)",
                python / plugin);
  checks[3].ok = python / plugin >= 8.0;
  std::snprintf(checks[4].text, sizeof checks[4].text, "4x results: time grows by           = %5.2f  (limit <= 4.5)",
                plugin4 / plugin);
  checks[4].ok = plugin4 / plugin <= 4.5;
  std::snprintf(checks[5].text, sizeof checks[5].text,
                "plug-in file == floor file, byte for byte (both sizes; also the snprintf floor)");
  checks[5].ok = sameBytes;
  std::snprintf(checks[6].text, sizeof checks[6].text, "configparser wrote the same sections, keys and values");
  checks[6].ok = pythonSame;
  bool all = true;
  for (const Check& c : checks) {
    std::printf("%s  %s\n", c.text, c.ok ? "OK" : "MISSED");
    all = all && c.ok;
  }
  return all ? 0 : 1;
}

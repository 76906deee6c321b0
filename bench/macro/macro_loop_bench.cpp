// The macro interpreter against Python 3 on the same loop,
//
//     x = 0
//     FOR i = 1 TO 1000000
//       x = x + i
//     NEXT
//
// in turns over several rounds, the order of the two swapped every round, so
// that a drift of the machine's speed falls on both alike:
//   1. the loop alone: the macro parsed and run on a command processor in
//      this process, timed here; Python's loop timed by Python itself
//      (time.perf_counter around it), at module level, where its variables
//      are globals as a macro's are (limit: macro / Python at the median
//      0.35);
//   2. the whole process: `quillet-host run` on the macro file against
//      `python3` on the script, each timed from its start to its exit (no
//      limit: shown beside the first).
// Then, without a limit, what a plug-in call costs from a macro loop:
// GETRETRESULT into four variables through the loaded plug-in.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "host/macro/run_macro.hpp"
#include "host/plugin.hpp"
#include "host/processor.hpp"
#include "plugin_session.hpp"

namespace {

using bench::ChildRun;
using bench::Median;
using bench::RunChild;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
double Min(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

constexpr int kRounds = 7;
constexpr double kLimit = 0.35;
constexpr const char* kSum = "500000500000";

const char* const kMacro =
    "x = 0\n"
    "FOR i = 1 TO 1000000\n"
    "  x = x + i\n"
    "NEXT\n"
    "PRINT x\n";

// The same loop; the first line printed is the loop's own time in seconds.
const char* const kPython =
    "import time\n"
    "start = time.perf_counter()\n"
    "x = 0\n"
    "for i in range(1, 1000001):\n"
    "    x = x + i\n"
    "elapsed = time.perf_counter() - start\n"
    "print(elapsed)\n"
    "print(x)\n";

// The macro in this process; nothing when it did not give the sum.
std::optional<double> MacroLoop() {
  host::CommandProcessor processor;
  std::ostringstream out, err;
  const auto start = Clock::now();
  const int status = host::macro::RunMacroText(processor, kMacro, "loop.mac", ".", out, err);
  const double seconds = Seconds(Clock::now() - start);
  if (status != 0 || out.str() != std::string(kSum) + "\n") {
    std::fprintf(stderr, "the macro failed: %s%s\n", out.str().c_str(), err.str().c_str());
    return std::nullopt;
  }
  return seconds;
}

// Python's own time for its loop; nothing when it did not give the sum.
std::optional<double> PythonLoop(const std::string& script) {
  const ChildRun run = RunChild({"python3", script});
  const std::size_t line = run.out.find('\n');
  if (!run.ok || line == std::string::npos || run.out.substr(line + 1) != std::string(kSum) + "\n") {
    std::fprintf(stderr, "python3 %s failed: %s\n", script.c_str(), run.out.c_str());
    return std::nullopt;
  }
  return std::strtod(run.out.c_str(), nullptr);
}

std::optional<double> WholeProcess(const std::vector<std::string>& args, const std::string& expected) {
  const ChildRun run = RunChild(args);
  if (!run.ok || run.out.find(expected) == std::string::npos) {
    std::fprintf(stderr, "%s failed: %s\n", args[0].c_str(), run.out.c_str());
    return std::nullopt;
  }
  return run.seconds;
}

void PrintRow(const char* what, const std::vector<double>& macro, const std::vector<double>& python) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < macro.size(); ++i) ratios.push_back(macro[i] / python[i]);
  std::printf("%-14s macro min %.4f s median %.4f s | python3 min %.4f s median %.4f s | "
              "macro/python median %.3f (per round: min %.3f median %.3f)\n",
              what, Min(macro), Median(macro), Min(python), Median(python), Median(macro) / Median(python),
              Min(ratios), Median(ratios));
}

// GETRETRESULT from a macro loop through the loaded plug-in: microseconds
// per call, or a negative number when the macro failed.
double PluginCalls() {
  host::Session session;
  if (!bench::OpenPlugin(session, QUILLET_PLUGIN_PATH)) return -1;
  host::CommandProcessor& p = session.processor();
  if (p.SetObjectVariable("cg", p.MakeChromatogram({})) != hostapi::kOk) return -1;
  constexpr int kResults = 1000;
  constexpr int kPasses = 200;
  std::ostringstream out, err;
  const std::string fill = "FOR i = 1 TO " + std::to_string(kResults) + "\n  ADDRETRESULT cg, i / 100, i\nNEXT\n";
  if (host::macro::RunMacroText(p, fill, "fill.mac", ".", out, err) != 0) return -1;
  const std::string read = "total = 0\nFOR k = 1 TO " + std::to_string(kPasses) + "\n  FOR n = 1 TO " +
                           std::to_string(kResults) +
                           "\n    GETRETRESULT cg, n, rt, abund, mws, ions\n    total = total + abund\n  NEXT\nNEXT\n"
                           "PRINT total\n";
  const auto start = Clock::now();
  const int status = host::macro::RunMacroText(p, read, "read.mac", ".", out, err);
  const double seconds = Seconds(Clock::now() - start);
  const double expected = kPasses * (kResults * (kResults + 1.0) / 2.0);
  if (status != 0 || p.NumberVariable("total") != expected) {
    std::fprintf(stderr, "the plug-in call macro failed: %s\n", err.str().c_str());
    return -1;
  }
  return seconds * 1e6 / (kResults * kPasses);
}

}  // namespace

int main() {
  char folderTemplate[] = "/tmp/quillet-macro-bench-XXXXXX";
  if (mkdtemp(folderTemplate) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::filesystem::path folder = folderTemplate;
  const std::string macroFile = (folder / "loop.mac").string();
  const std::string pythonFile = (folder / "loop.py").string();
  std::ofstream(macroFile) << kMacro;
  std::ofstream(pythonFile) << kPython;
  const std::string hostPath = QUILLET_HOST_PATH;

  std::vector<double> macroLoop, pythonLoop, macroProcess, pythonProcess;
  bool ok = true;
  for (int round = 0; round < kRounds && ok; ++round) {
    auto macroTurn = [&] {
      const auto loop = MacroLoop();
      const auto whole = WholeProcess({hostPath, "run", macroFile}, kSum);
      if (!loop || !whole) return false;
      macroLoop.push_back(*loop);
      macroProcess.push_back(*whole);
      return true;
    };
    auto pythonTurn = [&] {
      const auto loop = PythonLoop(pythonFile);
      const auto whole = WholeProcess({"python3", pythonFile}, kSum);
      if (!loop || !whole) return false;
      pythonLoop.push_back(*loop);
      pythonProcess.push_back(*whole);
      return true;
    };
    ok = round % 2 == 0 ? macroTurn() && pythonTurn() : pythonTurn() && macroTurn();
  }
  std::filesystem::remove_all(folder);
  if (!ok) return 1;

  std::printf("x = x + i, 1,000,000 passes, %d rounds in turns:\n", kRounds);
  PrintRow("loop alone:", macroLoop, pythonLoop);
  PrintRow("whole process:", macroProcess, pythonProcess);
  const double ratio = Median(macroLoop) / Median(pythonLoop);
  std::printf("interpreter / python3, loop alone, at the median = %.3f (limit %.2f) %s\n", ratio, kLimit,
              ratio <= kLimit ? "OK" : "OVER");

  const double perCall = PluginCalls();
  if (perCall < 0) return 1;
  std::printf("plug-in calls from a macro loop: GETRETRESULT into 4 variables: %.2f us per call\n", perCall);
  return ratio <= kLimit ? 0 : 1;
}

// The macro interpreter's command calls and long texts against Lua 5.4,
// in turns over several rounds (the order swapped every round, so that a
// drift of the machine's speed falls on both alike), each side's loop timed
// in its own process CPU time:
//   1. 1,000,000 calls `GETPEAKVAL s, 2, mz, ab` through the loaded plug-in,
//      against Lua's loop of 1,000,000 calls of a Lua function that reads
//      two values out of a table into two globals (limit: macro / Lua at
//      the median 2);
//   2. 100,000 appends `s$ = s$ + "ab"` against Lua's `s = s .. "ab"`
//      (limit: macro / Lua at the median 1/20), and 400,000 appends
//      against 100,000 in the macro (limit: 4.5, as good as linear).
// Both sides' outputs are checked equal. lua5.4 comes from PATH (scripts/bench
// installs it); without it the benchmark says so and fails.
#include <time.h>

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

using bench::Median;
using bench::RunChild;

constexpr int kRounds = 7;
constexpr double kCallLimit = 2.0;
constexpr double kAppendLimit = 1.0 / 20;
constexpr double kGrowthLimit = 4.5;

const char* const kCallsMacro =
    "FOR i = 1 TO 1000000\n"
    "  GETPEAKVAL s, 2, mz, ab\n"
    "NEXT\n"
    "PRINT mz, ab\n";

// The first line printed is the loop's own time in seconds.
const char* const kCallsLua =
    "local s = {{mz = 524.25, ab = 31200}, {mz = 785.85, ab = 100000}, {mz = 1570.7, ab = 7800}}\n"
    "local function getpeakval(spectrum, k)\n"
    "  local p = spectrum[k]\n"
    "  return p.mz, p.ab\n"
    "end\n"
    "local start = os.clock()\n"
    "for i = 1, 1000000 do\n"
    "  mz, ab = getpeakval(s, 2)\n"
    "end\n"
    "print(os.clock() - start)\n"
    "print(string.format('%.2f %d', mz, ab))\n";
constexpr const char* kCallsOutput = "785.85 100000\n";

std::string AppendMacro(int appends) {
  return "s$ = \"\"\nFOR i = 1 TO " + std::to_string(appends) + "\n  s$ = s$ + \"ab\"\nNEXT\nPRINT LEN(s$)\n";
}

const char* const kAppendLua =
    "local start = os.clock()\n"
    "s = ''\n"
    "for i = 1, 100000 do\n"
    "  s = s .. 'ab'\n"
    "end\n"
    "print(os.clock() - start)\n"
    "print(#s)\n";

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A macro on `processor` timed in CPU time; nothing when it did not print `expected`.
std::optional<double> TimeMacro(host::CommandProcessor& processor, const std::string& macro,
                                const std::string& expected) {
  std::ostringstream out, err;
  const double start = CpuSeconds();
  const int status = host::macro::RunMacroText(processor, macro, "bench.mac", ".", out, err);
  const double seconds = CpuSeconds() - start;
  if (status != 0 || out.str() != expected) {
    std::fprintf(stderr, "the macro failed: %s%s\n", out.str().c_str(), err.str().c_str());
    return std::nullopt;
  }
  return seconds;
}

// Lua's own time for its loop; nothing when it did not print `expected` after it.
std::optional<double> TimeLua(const std::string& script, const std::string& expected) {
  const bench::ChildRun run = RunChild({"lua5.4", script});
  const std::size_t line = run.out.find('\n');
  if (!run.ok || line == std::string::npos || run.out.substr(line + 1) != expected) {
    std::fprintf(stderr, "lua5.4 %s failed (is lua5.4 installed? scripts/bench installs it): %s\n", script.c_str(),
                 run.out.c_str());
    return std::nullopt;
  }
  return std::strtod(run.out.c_str(), nullptr);
}

bool Row(const char* what, double ratio, double limit) {
  const bool ok = ratio <= limit;
  std::printf("%-58s %.4f (limit %.4f) %s\n", what, ratio, limit, ok ? "OK" : "OVER");
  return ok;
}

struct Turns {
  std::vector<double> calls, luaCalls, appends, appends4, luaAppends;
};

bool OneRound(host::CommandProcessor& processor, const std::filesystem::path& folder, bool macroFirst,
              Turns& turns) {
  const std::string callsLua = (folder / "calls.lua").string(), appendLua = (folder / "append.lua").string();
  auto macroTurn = [&] {
    const auto calls = TimeMacro(processor, kCallsMacro, kCallsOutput);
    const auto appends = TimeMacro(processor, AppendMacro(100000), "200000\n");
    const auto appends4 = TimeMacro(processor, AppendMacro(400000), "800000\n");
    if (!calls || !appends || !appends4) return false;
    turns.calls.push_back(*calls);
    turns.appends.push_back(*appends);
    turns.appends4.push_back(*appends4);
    return true;
  };
  auto luaTurn = [&] {
    const auto calls = TimeLua(callsLua, kCallsOutput);
    const auto appends = TimeLua(appendLua, "200000\n");
    if (!calls || !appends) return false;
    turns.luaCalls.push_back(*calls);
    turns.luaAppends.push_back(*appends);
    return true;
  };
  return macroFirst ? macroTurn() && luaTurn() : luaTurn() && macroTurn();
}

}  // namespace

int main() {
  host::Session session;
  if (!bench::OpenPlugin(session, QUILLET_PLUGIN_PATH)) return 1;
  host::CommandProcessor& p = session.processor();
  host::DataSet spectrum;
  for (const auto& [mz, abundance] : {std::pair{524.25, 31200.0}, {785.85, 100000.0}, {1570.7, 7800.0}}) {
    spectrum.peaks.push_back(host::SpectrumPeak(mz, abundance));
  }
  if (p.SetObjectVariable("s", p.MakeSpectrum(std::move(spectrum))) != hostapi::kOk) return 1;

  char folderTemplate[] = "/tmp/quillet-macro-calls-bench-XXXXXX";
  if (mkdtemp(folderTemplate) == nullptr) return 1;
  const std::filesystem::path folder = folderTemplate;
  std::ofstream(folder / "calls.lua") << kCallsLua;
  std::ofstream(folder / "append.lua") << kAppendLua;
  Turns turns;
  bool ok = true;
  for (int round = 0; round < kRounds && ok; ++round) ok = OneRound(p, folder, round % 2 == 0, turns);
  std::filesystem::remove_all(folder);
  if (!ok) return 1;

  std::printf("%d rounds in turns, medians of CPU seconds:\n", kRounds);
  std::printf("  GETPEAKVAL x 1,000,000: macro %.4f s, Lua function x 1,000,000: %.4f s\n", Median(turns.calls),
              Median(turns.luaCalls));
  std::printf("  appends x 100,000: macro %.4f s, Lua %.4f s; macro x 400,000: %.4f s\n", Median(turns.appends),
              Median(turns.luaAppends), Median(turns.appends4));
  bool within = Row("GETPEAKVAL calls / Lua function calls:", Median(turns.calls) / Median(turns.luaCalls), kCallLimit);
  within = Row("100k appends / Lua's 100k appends:", Median(turns.appends) / Median(turns.luaAppends), kAppendLimit) &&
           within;
  within = Row("400k appends / 100k appends:", Median(turns.appends4) / Median(turns.appends), kGrowthLimit) && within;
  return within ? 0 : 1;
}

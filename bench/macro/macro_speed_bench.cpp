// The macro language's own loops and calls against Lua 5.4 written the same
// way (globals, the same formula; bench/macro/peers/ holds both sides of
// each), in turns over several rounds, the order swapped every round, each
// side's loops timed in its own process CPU time:
//   1. `s = s + (x - INT(x / 7) * 7)` for 1e7 values (limit 1.2);
//   2. fib(27) by a SUB that adds what it reaches to a global (limit 2);
//   3. fib(27) by a FUNCTION that gives it (no limit: shown beside the SUB's);
//   4. an array of 1e6 numbers filled and summed, 5 times (limit 1.5);
//   5. a 1000 x 1000 nested loop of `s = s + i * j`, 5 times (limit 1.5).
// Both sides' outputs are compared before anything is timed. The macro runs
// on a command processor in this process, as a file with its sizes set as
// variables (`quillet-host run FILE --set N=...` runs the same); lua5.4
// comes from PATH (scripts/bench installs it) and times its own loops.
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "host/macro/run_macro.hpp"
#include "host/processor.hpp"

namespace {

using bench::Median;
using bench::RunChild;

constexpr int kRounds = 7;

struct Case {
  const char* name;    // the files' stem in bench/macro/peers/
  const char* what;    // the row's text
  double n;            // the size N
  double repeats;      // R, for the cases that repeat; 0 where none does
  const char* output;  // what both sides print after their loops
  double limit;        // 0: none, the figure is shown only
};

const Case kCases[] = {
    {"int_loop", "x - INT(x / 7) * 7, 1e7 passes / Lua:", 1e7, 0, "29999997", 1.2},
    {"fib_sub", "fib(27) by SUBs / Lua:", 27, 0, "196418", 2.0},
    {"fib_function", "fib(27) by a FUNCTION / Lua:", 27, 0, "196418", 0},
    {"array_fill_sum", "array of 1e6 filled and summed, x5 / Lua:", 1e6, 5, "1000001000000", 1.5},
    {"nested_loop", "1000 x 1000 nested loop, x5 / Lua:", 1000, 5, "250500250000", 1.5},
};

std::string PeerFile(const Case& c, const char* extension) {
  return std::string(MACRO_PEERS_DIR) + "/" + c.name + extension;
}

std::string Whole(double v) { return std::to_string(static_cast<long long>(v)); }

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The case's macro in this process, timed in CPU time; nothing when it did
// not print what Lua prints.
std::optional<double> TimeMacro(const Case& c) {
  host::CommandProcessor processor;
  processor.SetNumberVariable("N", c.n);
  if (c.repeats > 0) processor.SetNumberVariable("R", c.repeats);
  std::ostringstream out, err;
  const double start = CpuSeconds();
  const int status = host::macro::RunMacroFile(processor, PeerFile(c, ".mac"), out, err);
  const double seconds = CpuSeconds() - start;
  if (status != 0 || out.str() != std::string(c.output) + "\n") {
    std::fprintf(stderr, "%s.mac failed: %s%s\n", c.name, out.str().c_str(), err.str().c_str());
    return std::nullopt;
  }
  return seconds;
}

// Lua's own time for its loops; nothing when it did not print the output.
std::optional<double> TimeLua(const Case& c) {
  std::vector<std::string> command{"lua5.4", PeerFile(c, ".lua"), Whole(c.n)};
  if (c.repeats > 0) command.push_back(Whole(c.repeats));
  const bench::ChildRun run = RunChild(command);
  const std::size_t line = run.out.find('\n');
  if (!run.ok || line == std::string::npos || run.out.substr(line + 1) != std::string(c.output) + "\n") {
    std::fprintf(stderr, "lua5.4 %s.lua failed (is lua5.4 installed? scripts/bench installs it): %s\n", c.name,
                 run.out.c_str());
    return std::nullopt;
  }
  return std::strtod(run.out.c_str(), nullptr);
}

}  // namespace

int main() {
  constexpr std::size_t kCount = std::size(kCases);
  std::vector<double> macro[kCount], lua[kCount];
  for (int round = 0; round < kRounds; ++round) {
    for (std::size_t i = 0; i < kCount; ++i) {
      const bool macroFirst = (round + static_cast<int>(i)) % 2 == 0;
      std::optional<double> first = macroFirst ? TimeMacro(kCases[i]) : TimeLua(kCases[i]);
      std::optional<double> second = macroFirst ? TimeLua(kCases[i]) : TimeMacro(kCases[i]);
      if (!first || !second) return 1;
      macro[i].push_back(macroFirst ? *first : *second);
      lua[i].push_back(macroFirst ? *second : *first);
    }
  }
  std::printf("%d rounds in turns, medians of CPU seconds:\n", kRounds);
  bool within = true;
  for (std::size_t i = 0; i < kCount; ++i) {
    const Case& c = kCases[i];
    const double ratio = Median(macro[i]) / Median(lua[i]);
    if (c.limit == 0) {
      std::printf("  %-44s %.3f (macro %.4f s, Lua %.4f s; no limit)\n", c.what, ratio, Median(macro[i]),
                  Median(lua[i]));
      continue;
    }
    const bool ok = ratio <= c.limit;
    std::printf("  %-44s %.3f (macro %.4f s, Lua %.4f s; limit %.2f) %s\n", c.what, ratio, Median(macro[i]),
                Median(lua[i]), c.limit, ok ? "OK" : "OVER");
    within = within && ok;
  }
  return within ? 0 : 1;
}

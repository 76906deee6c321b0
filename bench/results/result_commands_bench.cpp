// The result commands through the loaded plug-in, called the way a macro
// calls them: a new argument object per call, one host command call each.
//
//   1. memory: 100,000 results with 4 MW items and 4 ions each; the rise of
//      the resident set size (limit 40 MiB);
//   2. time: adding N = 100,000 results, then reading all of them back with
//      GETRETRESULT n = 1..N (limit: reading costs at most twice adding);
//   3. time: reading them all by position in ascending order and in a random
//      order, in turns over several rounds (limit: the median random round
//      costs at most three times the median ascending one).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <numeric>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "host/plugin.hpp"
#include "host/processor.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kResults = 100000;
constexpr double kMiB = 1024.0 * 1024.0;
constexpr double kMemoryLimit = 40 * kMiB;
constexpr int kRounds = 5;

double ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

class Macro {
 public:
  explicit Macro(host::CommandProcessor& processor) : processor_(processor) {}

  hostapi::Status Command(const char* name, std::initializer_list<hostapi::OBJ_BASECLASS*> objects) {
    return processor_.CallCommand(name, std::vector<hostapi::OBJ_BASECLASS*>(objects));
  }
  // One call with numbers made for it, as an interpreter evaluates them.
  hostapi::Status Call(const char* name, hostapi::OBJ_BASECLASS* cg, std::initializer_list<double> numbers,
                       const host::ObjectRef* variable = nullptr) {
    std::vector<host::ObjectRef> keep;
    std::vector<hostapi::OBJ_BASECLASS*> args{cg};
    for (double v : numbers) {
      keep.push_back(processor_.MakeNumber(v));
      args.push_back(keep.back().get());
    }
    if (variable != nullptr) args.push_back(variable->get());
    return processor_.CallCommand(name, args);
  }

 private:
  host::CommandProcessor& processor_;
};

bool Open(host::Session& session) {
  const std::string path = host::PluginPathFromEnvironment(QUILLET_PLUGIN_PATH);
  if (session.Open(path) != hostapi::kOk) {
    std::fprintf(stderr, "the plug-in %s did not connect\n", path.c_str());
    return false;
  }
  return true;
}

int Memory() {
  host::Session session;
  if (!Open(session)) return 1;
  host::CommandProcessor& p = session.processor();
  Macro macro(p);
  host::ObjectRef cg = p.MakeChromatogram({});
  const double before = ResidentBytes();
  for (int i = 0; i < kResults; ++i) {
    const double rt = i / 100.0;
    if (macro.Call("ADDRETRESULT", cg.get(), {rt, 1000.0 + i}) != 0) return 1;
    for (int k = 0; k < 4; ++k) {
      if (macro.Call("ADDMWITEM", cg.get(), {rt, 500.0 + 100 * k, 1, 3, 10.0 + k}) != 0) return 1;
      if (macro.Call("ADDIONITEM", cg.get(), {rt, 200.0 + 50 * k, 20.0 + k}) != 0) return 1;
    }
  }
  const double grown = ResidentBytes() - before;
  std::printf("memory: %d results x 4 MW x 4 ions: resident set +%.1f MiB (%.0f bytes per result; limit 40 MiB) %s\n",
              kResults, grown / kMiB, grown / kResults, grown <= kMemoryLimit ? "OK" : "OVER");
  return grown <= kMemoryLimit ? 0 : 1;
}

int Time() {
  host::Session session;
  if (!Open(session)) return 1;
  host::CommandProcessor& p = session.processor();
  Macro macro(p);
  host::ObjectRef cg = p.MakeChromatogram({});
  host::ObjectRef rtVar = p.MakeVarName("rt");

  const auto addStart = Clock::now();
  for (int i = 0; i < kResults; ++i)
    if (macro.Call("ADDRETRESULT", cg.get(), {i / 100.0, 1.0 * i}) != 0) return 1;
  const double add = Seconds(Clock::now() - addStart);

  const auto getStart = Clock::now();
  for (int n = 1; n <= kResults; ++n) macro.Call("GETRETRESULT", cg.get(), {1.0 * n}, &rtVar);
  const double get = Seconds(Clock::now() - getStart);

  const bool lastRight = p.NumberVariable("rt") == (kResults - 1) / 100.0;
  const double ratio = get / add;
  std::printf("time: ADDRETRESULT x %d: %.3f s (%.2f us/call)\n", kResults, add, add * 1e6 / kResults);
  std::printf("time: GETRETRESULT n = 1..%d: %.3f s (%.2f us/call)\n", kResults, get, get * 1e6 / kResults);
  std::printf("time: reading / adding = %.2f (limit 2) %s%s\n", ratio, ratio <= 2.0 ? "OK" : "OVER",
              lastRight ? "" : " (last result read wrong)");
  if (!(ratio <= 2.0 && lastRight)) return 1;

  // Ascending and random order in turns, the order of the two swapped every
  // round, so that a drift of the machine's speed falls on both alike.
  std::vector<int> ascending(kResults);
  std::iota(ascending.begin(), ascending.end(), 1);
  std::vector<int> shuffled = ascending;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(2026));
  auto readAll = [&](const std::vector<int>& order) {
    const auto start = Clock::now();
    for (int n : order) macro.Call("GETRETRESULT", cg.get(), {1.0 * n}, &rtVar);
    const double seconds = Seconds(Clock::now() - start);
    const bool right = p.NumberVariable("rt") == (order.back() - 1) / 100.0;
    return right ? seconds : -1.0;
  };
  std::vector<double> inOrder;
  std::vector<double> atRandom;
  for (int round = 0; round < kRounds; ++round) {
    if (round % 2 == 0) {
      inOrder.push_back(readAll(ascending));
      atRandom.push_back(readAll(shuffled));
    } else {
      atRandom.push_back(readAll(shuffled));
      inOrder.push_back(readAll(ascending));
    }
  }
  const bool allRight = std::min(*std::min_element(inOrder.begin(), inOrder.end()),
                                 *std::min_element(atRandom.begin(), atRandom.end())) >= 0;
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  auto minimum = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
  const double orderRatio = median(atRandom) / median(inOrder);
  std::printf("time: GETRETRESULT by position, %d rounds of %d reads each: ascending min %.3f s median %.3f s; "
              "random min %.3f s median %.3f s\n",
              kRounds, kResults, minimum(inOrder), median(inOrder), minimum(atRandom), median(atRandom));
  std::printf("time: random / ascending order = %.2f at the median (limit 3) %s%s\n", orderRatio,
              orderRatio <= 3.0 ? "OK" : "OVER", allRight ? "" : " (a result read wrong)");
  return orderRatio <= 3.0 && allRight ? 0 : 1;
}

}  // namespace

int main() {
  const int memory = Memory();
  const int time = Time();
  return memory != 0 || time != 0 ? 1 : 0;
}

// The result commands through the loaded plug-in, called the way a macro
// calls them: a new argument object per call, one host command call each.
//
//   1. memory: 100,000 results with 4 MW items and 4 ions each; the rise of
//      the resident set size (limit 64 MiB);
//   2. time: adding N = 100,000 results, then reading all of them back with
//      GETRETRESULT n = 1..N (limit: reading costs at most twice adding).
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "host/plugin.hpp"
#include "host/processor.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kResults = 100000;
constexpr double kMiB = 1024.0 * 1024.0;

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
  std::printf("memory: %d results x 4 MW x 4 ions: resident set +%.1f MiB (%.0f bytes per result; limit 64 MiB) %s\n",
              kResults, grown / kMiB, grown / kResults, grown <= 64 * kMiB ? "OK" : "OVER");
  return grown <= 64 * kMiB ? 0 : 1;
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
  return ratio <= 2.0 && lastRight ? 0 : 1;
}

}  // namespace

int main() {
  const int memory = Memory();
  const int time = Time();
  return memory != 0 || time != 0 ? 1 : 0;
}

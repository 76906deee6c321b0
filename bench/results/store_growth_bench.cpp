// Adding results with ADDRETRESULT through the loaded plug-in, in both
// builds, at N = 16,000 and at 4N = 64,000 results (the older host's store
// holds at most 65,535), in descending, ascending and random order of their
// retention times. Each size is timed in turns with the other over several
// rounds; limit: 4N costs at most 5 times N at the median, in descending
// and in ascending order, in both builds. The random order is shown without
// a limit: there the memory caches miss more as the store outgrows them, in
// the current build's tree as much as in the older host's array. After each run the count of results is read back: every
// time must have made a result of its own.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "host/plugin.hpp"
#include "host/processor.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 5;
constexpr std::size_t kSmall = 16000;
constexpr double kLimit = 5.0;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Retention times 0.02 minute apart (two results in either build), in the
// order asked for: 0 descending, 1 ascending, 2 random.
std::vector<double> Times(std::size_t n, int order) {
  std::vector<double> times(n);
  for (std::size_t i = 0; i < n; ++i) times[i] = 1.0 + 0.02 * static_cast<double>(i);
  if (order == 0) std::reverse(times.begin(), times.end());
  if (order == 2) std::shuffle(times.begin(), times.end(), std::mt19937(16));
  return times;
}

// Adds every time to a fresh chromatogram as a macro does, one call each
// with number objects made for it; the seconds it took, or -1 when a call
// failed or the count read back is not the number of times.
double AddAll(host::CommandProcessor& p, const std::vector<double>& times) {
  host::ObjectRef cg = p.MakeChromatogram({});
  host::ObjectRef abundance = p.MakeNumber(10);
  const auto start = Clock::now();
  for (double t : times) {
    host::ObjectRef time = p.MakeNumber(t);
    hostapi::OBJ_BASECLASS* args[] = {cg.get(), time.get(), abundance.get()};
    if (p.CallCommand("ADDRETRESULT", args) != hostapi::kOk) return -1;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  host::ObjectRef count;
  if (p.CallMethod("NUMRETRESULTS", cg.get(), {}, &count) != hostapi::kOk) return -1;
  const hostapi::NumberObject* n = host::AsNumber(count.get());
  if (n == nullptr || n->value != static_cast<double>(times.size())) return -1;
  return seconds;
}

// The median ratio of 4N to N in one order; false when a run failed.
bool Ratio(host::CommandProcessor& p, int order, double* ratio, double* large) {
  const std::vector<double> small = Times(kSmall, order), big = Times(4 * kSmall, order);
  std::vector<double> ratios, bigTimes;
  for (int round = 0; round < kRounds; ++round) {
    const double a = AddAll(p, small), b = AddAll(p, big);
    if (a < 0 || b < 0) return false;
    ratios.push_back(b / a);
    bigTimes.push_back(b);
  }
  *ratio = Median(ratios);
  *large = Median(bigTimes);
  return true;
}

}  // namespace

int main() {
  bool ok = true;
  const char* const orders[] = {"descending", "ascending", "random"};
  // QUILLET_PLUGIN and QUILLET_OLDHOST_PLUGIN name other builds to compare.
  const char* const older = std::getenv("QUILLET_OLDHOST_PLUGIN");
  const std::pair<const char*, std::string> builds[] = {
      {"current", host::PluginPathFromEnvironment(QUILLET_PLUGIN_PATH)},
      {"older host", older != nullptr && *older != '\0' ? older : QUILLET_OLDHOST_PLUGIN_PATH}};
  for (const auto& [build, path] : builds) {
    host::Session session;
    if (session.Open(path) != hostapi::kOk) {
      std::fprintf(stderr, "the plug-in %s did not connect\n", path.c_str());
      return 1;
    }
    for (int order = 0; order < 3; ++order) {
      double ratio = 0, large = 0;
      if (!Ratio(session.processor(), order, &ratio, &large)) {
        std::printf("%s build, %s: a call failed or the results are not all there\n", build, orders[order]);
        return 1;
      }
      const bool limited = order != 2;
      const bool within = !limited || ratio <= kLimit;
      std::printf("%s build, %-10s: %zu results %.1f ms, 4x the results %.2fx the time", build, orders[order],
                  4 * kSmall, large * 1e3, ratio);
      if (limited) std::printf(" (limit %.1f) %s", kLimit, within ? "OK" : "OVER");
      std::printf("\n");
      ok = ok && within;
    }
  }
  return ok ? 0 : 1;
}

// GETCLOSESTPEAK through the loaded plug-in, once for every peak of a
// chromatogram with 65,535 peaks (the most a chromatogram holds), against
// the walk from the first peak that answered it before, on the same peaks
// and the same times. The walk, quadratic, is timed on every 16th of the
// times (a random sample, for they are shuffled) and its time scaled by 16;
// its answers must be the method's. Limit: the method costs at most 1/50 of
// the walk at the median of the rounds.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "host/plugin.hpp"
#include "plugin_session.hpp"
#include "host/processor.hpp"
#include "peaks/closest_peak.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPeaks = 65535;
constexpr int kRounds = 5;
constexpr double kLimit = 1.0 / 50.0;
constexpr std::size_t kWalkSample = 16;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Peaks one to six seconds apart, and one time to ask for near each (in
// minutes), in a shuffled order, as a macro that matches a list of times.
struct Run {
  std::vector<double> peakMinutes;
  std::vector<double> asked;
};

Run MakeRun() {
  std::mt19937 random(65535);
  Run run;
  int ms = 60000;
  for (int i = 0; i < kPeaks; ++i) run.peakMinutes.push_back((ms += 1000 + static_cast<int>(random() % 5000)) / 60000.0);
  std::uniform_real_distribution<double> offset(-0.05, 0.05);
  for (double t : run.peakMinutes) run.asked.push_back(t + offset(random));
  std::shuffle(run.asked.begin(), run.asked.end(), random);
  return run;
}

// Every asked time through the method, as the host calls it: a number
// object per call and the value object it makes.
bool ThroughThePlugin(host::CommandProcessor& p, hostapi::OBJ_BASECLASS* cg, const Run& run,
                      std::vector<std::uint32_t>& answers) {
  answers.clear();
  for (double t : run.asked) {
    host::ObjectRef time = p.MakeNumber(t);
    hostapi::OBJ_BASECLASS* args[] = {time.get()};
    host::ObjectRef made;
    if (p.CallMethod("GETCLOSESTPEAK", cg, args, &made) != hostapi::kOk) return false;
    const hostapi::NumberObject* n = host::AsNumber(made.get());
    if (n == nullptr) return false;
    answers.push_back(static_cast<std::uint32_t>(n->value));
  }
  return true;
}

bool Walked(const hostapi::CDataObject& data, const Run& run, std::vector<std::uint32_t>& answers) {
  answers.clear();
  for (std::size_t i = 0; i < run.asked.size(); i += kWalkSample) {
    std::uint32_t n = 0;
    if (quillet::WalkToClosestPeak(data, run.asked[i] * 60000.0, n) != hostapi::kOk) return false;
    answers.push_back(n);
  }
  return true;
}

}  // namespace

int main() {
  host::Session session;
  if (!bench::OpenPlugin(session, QUILLET_PLUGIN_PATH)) return 1;
  host::CommandProcessor& p = session.processor();
  const Run run = MakeRun();
  host::DataSet set;
  for (double t : run.peakMinutes) set.peaks.push_back(host::ChromatogramPeak(t, 1.0, 1.0));
  host::ObjectRef cg = p.MakeChromatogram(std::move(set));
  const host::DataContent& data = *p.DataOf(cg.get());

  std::vector<double> methodTimes, walkTimes;
  std::vector<std::uint32_t> methodAnswers, walkAnswers;
  for (int round = 0; round < kRounds; ++round) {
    const auto a = Clock::now();
    if (!ThroughThePlugin(p, cg.get(), run, methodAnswers)) return 1;
    const auto b = Clock::now();
    if (!Walked(static_cast<const hostapi::CDataObject&>(data), run, walkAnswers)) return 1;
    const auto c = Clock::now();
    methodTimes.push_back(Seconds(b - a));
    walkTimes.push_back(Seconds(c - b) * kWalkSample);
    for (std::size_t i = 0; i < walkAnswers.size(); ++i) {
      if (methodAnswers[i * kWalkSample] == walkAnswers[i]) continue;
      std::printf("the method's answer to look-up %zu differs from the walk's\n", i * kWalkSample);
      return 1;
    }
  }
  const double method = Median(methodTimes), walk = Median(walkTimes);
  const double ratio = method / walk;
  std::printf("%d look-ups on %d peaks: GETCLOSESTPEAK %.2f ms, the walk %.0f ms (scaled), ratio 1/%.0f (limit 1/%.0f) %s\n",
              kPeaks, kPeaks, method * 1e3, walk * 1e3, 1 / ratio, 1 / kLimit, ratio <= kLimit ? "OK" : "OVER");
  return ratio <= kLimit ? 0 : 1;
}

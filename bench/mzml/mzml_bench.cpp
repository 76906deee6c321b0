// The TIC of a 250 MB profile run summed from its spectra, by our reader
// (mzml_tic, as LOADCGRAM reads a run without a stored TIC) and by
// ProteoWizard's (mzml_pwiz_peer: every spectrum read with its arrays
// decoded), each in a process of its own, in turns over a few rounds; then
// our reader on a run 4 times as large. Limits: ours at most pwizlite's
// time at the median; our peak memory under 100 MB; the 4 times larger run
// at most 4.5 times the time. The runs are written once into bench-data/
// of the build (about 1.25 GB) and kept for later runs. Exit status 1 when
// a limit is missed.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "mzml_writer.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 3;
constexpr double kMegabyte = 1024.0 * 1024.0;
constexpr double kTargetMegabytes = 250;
constexpr std::size_t kProfilePoints = 24000;
constexpr double kMzLow = 150, kMzHigh = 1500;
// Peaks of the run: m/z, apex (scan number), height.
constexpr int kCompounds = 80;

// Spectrum i of a profile run: a noise floor on every point of a fixed
// m/z grid, and Gaussian m/z peaks of compounds eluting over the scans.
class ProfileRun {
 public:
  explicit ProfileRun(std::size_t scans) : scans_(scans) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> mz(kMzLow + 1, kMzHigh - 1), apex(0, 1), height(1e4, 1e6);
    for (int i = 0; i < kCompounds; ++i) compounds_.push_back({mz(random), apex(random), height(random)});
  }
  mzml_test::Spectrum operator()(std::size_t i) const {
    mzml_test::Spectrum s;
    s.scanMinutes = static_cast<double>(i) * 0.5 / 60;
    s.profile = true;
    std::mt19937 random(static_cast<unsigned>(i) + 1);
    std::uniform_int_distribution<int> floor(0, 60);
    const double step = (kMzHigh - kMzLow) / kProfilePoints;
    s.mz.resize(kProfilePoints);
    s.intensities.resize(kProfilePoints);
    for (std::size_t k = 0; k < kProfilePoints; ++k) {
      s.mz[k] = kMzLow + step * static_cast<double>(k);
      s.intensities[k] = floor(random);
    }
    const double t = static_cast<double>(i) / static_cast<double>(scans_);
    for (const Compound& c : compounds_) {
      const double elution = std::exp(-0.5 * std::pow((t - c.apex) * 200, 2));
      if (elution < 1e-4) continue;
      const auto centre = static_cast<std::size_t>((c.mz - kMzLow) / step);
      for (std::size_t k = centre - 6; k <= centre + 6; ++k) {
        s.intensities[k] += c.height * elution * std::exp(-0.5 * std::pow((s.mz[k] - c.mz) / (1.5 * step), 2));
      }
    }
    return s;
  }

 private:
  struct Compound {
    double mz, apex, height;
  };
  std::size_t scans_;
  std::vector<Compound> compounds_;
};

mzml_test::Style BenchStyle() {
  // As converters write profile runs: 64-bit m/z, 32-bit intensities, zlib.
  mzml_test::Style style;
  style.mz = {mzml_test::Precision::Float64, mzml_test::Compression::Zlib};
  style.intensity = {mzml_test::Precision::Float32, mzml_test::Compression::Zlib};
  return style;
}

// How many spectra make a file of about the target size, from a few written.
std::size_t ScansFor(double megabytes) {
  constexpr std::size_t kSample = 20;
  std::ostringstream sample;
  mzml_test::StreamMzml(sample, kSample, ProfileRun(kSample), BenchStyle());
  const double perScan = static_cast<double>(sample.str().size()) / kSample;
  return static_cast<std::size_t>(megabytes * kMegabyte / perScan);
}

fs::path Prepare(const std::string& name, std::size_t scans) {
  const fs::path path = fs::path(MZML_BENCH_DATA) / (name + "-" + std::to_string(scans) + ".mzML");
  if (fs::exists(path)) return path;
  fs::create_directories(path.parent_path());
  std::printf("   writing %s (%zu spectra, once)\n", path.c_str(), scans);
  std::fflush(stdout);
  const fs::path partial = path.string() + ".partial";
  {
    std::ofstream out(partial, std::ios::binary);
    mzml_test::StreamMzml(out, scans, ProfileRun(scans), BenchStyle());
  }
  fs::rename(partial, path);
  return path;
}

struct Measured {
  bool ok = false;
  double seconds = 0;    // as the program timed its own read
  double megabytes = 0;  // its own peak resident set
  std::size_t points = 0;
  double sum = 0;
};

// Runs `program FILE` and reads its line "POINTS SUM SECONDS".
Measured Run(const std::string& program, const fs::path& file) {
  Measured m;
  const bench::ChildRun run = bench::MeasuredChild({program, file.string()});
  if (!run.ok) return m;
  std::istringstream in(run.out);
  in >> m.points >> m.sum >> m.seconds;
  m.megabytes = run.peakBytes / kMegabyte;
  m.ok = static_cast<bool>(in);
  return m;
}

struct Series {
  std::vector<double> seconds, megabytes;
  Measured last;
  bool Add(const Measured& m) {
    if (!m.ok) return false;
    seconds.push_back(m.seconds);
    megabytes.push_back(m.megabytes);
    last = m;
    return true;
  }
  double median() const { return bench::Median(seconds); }
  double peak() const { return *std::max_element(megabytes.begin(), megabytes.end()); }
};

void Show(const char* who, const Series& s) {
  std::printf("   %-22s median %7.2f s (min %.2f)   peak memory %7.1f MB\n", who, s.median(),
              *std::min_element(s.seconds.begin(), s.seconds.end()), s.peak());
}

const char* Verdict(bool ok) { return ok ? "OK" : "OVER"; }

}  // namespace

int main() {
  const std::size_t scans = ScansFor(kTargetMegabytes);
  const fs::path one = Prepare("profile", scans);
  const fs::path four = Prepare("profile", 4 * scans);
  std::printf("   run: %s, %.0f MB, %zu profile spectra of %zu points (64-bit m/z, 32-bit intensities, zlib)\n",
              one.filename().c_str(), static_cast<double>(fs::file_size(one)) / kMegabyte, scans, kProfilePoints);

  Series ours, peer, oursFour;
#ifdef MZML_BENCH_PEER
  const bool havePeer = true;
#else
  const bool havePeer = false;
#endif
  for (int round = 0; round < kRounds; ++round) {
    if (!ours.Add(Run(MZML_BENCH_OURS, one))) return std::puts("mzml_tic failed"), 1;
#ifdef MZML_BENCH_PEER
    if (!peer.Add(Run(MZML_BENCH_PEER, one))) return std::puts("mzml_pwiz_peer failed"), 1;
#endif
    if (!oursFour.Add(Run(MZML_BENCH_OURS, four))) return std::puts("mzml_tic failed on the larger run"), 1;
  }
  bool ok = true;
  Show("ours", ours);
  const bool memory = std::max(ours.peak(), oursFour.peak()) < 100;
  ok = ok && memory;
  if (havePeer) {
    Show("pwizlite", peer);
    const bool same = peer.last.points == ours.last.points &&
                      std::fabs(peer.last.sum - ours.last.sum) <= 1e-9 * std::fabs(ours.last.sum);
    std::printf("   the same TIC: %zu points, sum %.6g (pwizlite %.6g)   %s\n", ours.last.points, ours.last.sum,
                peer.last.sum, same ? "OK" : "DIFFERENT");
    const double ratio = ours.median() / peer.median();
    std::printf("   ours / pwizlite at the median: %.2f   limit 1.00   %s\n", ratio, Verdict(ratio <= 1.0));
    ok = ok && same && ratio <= 1.0;
  } else {
    std::printf("   pwizlite: not installed (Debian: libpwizlite-dev); our reader timed alone\n");
  }
  Show("ours, 4 times the run", oursFour);
  const double growth = oursFour.median() / ours.median();
  std::printf("   4 times the run / the run at the median: %.2f   limit 4.50   %s\n", growth, Verdict(growth <= 4.5));
  std::printf("   our peak memory: %.1f MB   limit 100 MB   %s\n", std::max(ours.peak(), oursFour.peak()),
              Verdict(memory));
  ok = ok && growth <= 4.5;
  return ok ? 0 : 1;
}

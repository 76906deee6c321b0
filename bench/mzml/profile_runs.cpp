/*
 * Makes synthetic profile runs on disk and times reader programs on them. ScansFor turns a file
 * size into a number of spectra, Prepare streams that many from a ProfileRun into a file, and Run
 * starts a program on it and parses the figures that a Series gathers. Spectra depend on nothing
 * but the two counts, their index and fixed seeds, so a kept file can stand for a new one. A
 * Series needs one successful Add before its figures are asked for.
 */
#include "profile_runs.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "child_process.hpp"

namespace mzml_bench {
namespace {

namespace fs = std::filesystem;

constexpr double kMzLow = 150, kMzHigh = 1500;
constexpr int kCompounds = 80;
constexpr std::size_t kUsualPoints = 24000;

}  // namespace

ProfileRun::ProfileRun(std::size_t scans, std::size_t points) : scans_(scans), points_(points) {
  std::mt19937 random(7);
  // The margin of 1 m/z keeps a whole peak on the grid: at 24,000 points a step is 0.05625, and
  // the six steps either side of a centre span 0.34.
  std::uniform_real_distribution<double> mz(kMzLow + 1, kMzHigh - 1), apex(0, 1), height(1e4, 1e6);
  for (int i = 0; i < kCompounds; ++i) compounds_.push_back({mz(random), apex(random), height(random)});
}

mzml_test::Spectrum ProfileRun::operator()(std::size_t i) const {
  mzml_test::Spectrum s;
  s.scanMinutes = MinutesOf(i);
  s.profile = true;
  // Seeded by the index, so a spectrum comes out the same in whatever order they are asked for.
  std::mt19937 random(static_cast<unsigned>(i) + 1);
  std::uniform_int_distribution<int> floor(0, 60);
  const double step = (kMzHigh - kMzLow) / static_cast<double>(points_);
  s.mz.resize(points_);
  s.intensities.resize(points_);
  for (std::size_t k = 0; k < points_; ++k) {
    s.mz[k] = kMzLow + step * static_cast<double>(k);
    s.intensities[k] = floor(random);
  }
  const double t = static_cast<double>(i) / static_cast<double>(scans_);
  for (const Compound& c : compounds_) {
    // A Gaussian over the run's length with a sigma of 1/200 of it; the cut at 1e-4 drops a
    // compound beyond about 4.3 sigma, 2% of the run from its apex.
    const double elution = std::exp(-0.5 * std::pow((t - c.apex) * 200, 2));
    if (elution < 1e-4) continue;
    const auto centre = static_cast<std::size_t>((c.mz - kMzLow) / step);
    for (std::size_t k = centre - 6; k <= centre + 6; ++k) {
      s.intensities[k] += c.height * elution * std::exp(-0.5 * std::pow((s.mz[k] - c.mz) / (1.5 * step), 2));
    }
  }
  return s;
}

mzml_test::Style ProfileRun::Style() {
  mzml_test::Style style;
  style.mz = {mzml_test::Precision::Float64, mzml_test::Compression::Zlib};
  style.intensity = {mzml_test::Precision::Float32, mzml_test::Compression::Zlib};
  return style;
}

std::size_t ScansFor(double megabytes, std::size_t points) {
  constexpr std::size_t kSample = 20;
  std::ostringstream sample;
  // The compressed size is measured, not computed: a mean of 262,144 bytes a spectrum would give
  // 1,000 spectra for 250 MB.
  mzml_test::StreamMzml(sample, kSample, ProfileRun(kSample, points), ProfileRun::Style());
  const double perScan = static_cast<double>(sample.str().size()) / kSample;
  return static_cast<std::size_t>(megabytes * kMegabyte / perScan);
}

fs::path Prepare(std::size_t scans, std::size_t points) {
  std::string name = "profile-" + std::to_string(scans);
  if (points != kUsualPoints) name += "x" + std::to_string(points);
  const fs::path path = fs::path(MZML_BENCH_DATA) / (name + ".mzML");
  // A file is reused on its name alone, so after a change to the spectra or their style the old
  // ones must be deleted.
  if (fs::exists(path)) return path;
  fs::create_directories(path.parent_path());
  std::printf("   writing %s (%zu spectra, once)\n", path.c_str(), scans);
  std::fflush(stdout);
  const fs::path partial = path.string() + ".partial";
  {
    // The scope closes the stream before the rename; an interrupted write leaves just the .partial
    // file, which the check above ignores.
    std::ofstream out(partial, std::ios::binary);
    mzml_test::StreamMzml(out, scans, ProfileRun(scans, points), ProfileRun::Style());
  }
  fs::rename(partial, path);
  return path;
}

Measured Run(const std::vector<std::string>& args) {
  Measured m;
  const bench::ChildRun run = bench::MeasuredChild(args);
  if (!run.ok) return m;
  std::istringstream in(run.out);
  in >> m.count >> m.sum >> m.seconds;
  m.megabytes = run.peakBytes / kMegabyte;
  // False unless all three figures were parsed.
  m.ok = static_cast<bool>(in);
  return m;
}

bool Series::Add(const Measured& m) {
  if (!m.ok) return false;
  seconds.push_back(m.seconds);
  megabytes.push_back(m.megabytes);
  last = m;
  return true;
}

double Series::median() const { return bench::Median(seconds); }
double Series::peak() const { return *std::max_element(megabytes.begin(), megabytes.end()); }

void Show(const char* who, const Series& s) {
  std::printf("   %-22s median %7.3f s (min %.3f)   peak memory %7.1f MB\n", who, s.median(),
              *std::min_element(s.seconds.begin(), s.seconds.end()), s.peak());
}

const char* Verdict(bool ok) { return ok ? "OK" : "OVER"; }

bool Same(const Measured& a, const Measured& b) {
  // Relative above a sum of 1, absolute below: sums near 1e9 may differ by 1.
  return a.count == b.count && std::fabs(a.sum - b.sum) <= 1e-9 * std::max(1.0, std::fabs(a.sum));
}

}  // namespace mzml_bench

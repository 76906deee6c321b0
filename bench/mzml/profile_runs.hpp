#pragma once
// What the mzML benchmarks share: the profile runs they read, written once
// into bench-data/ of the build by the tests' fixture writer and kept, and
// the turns of our reader's program and its peer's, each a process of its
// own that prints "COUNT SUM SECONDS" (what it read, its check sum, the
// seconds its own read took).
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "mzml_writer.hpp"

namespace mzml_bench {

// Spectrum i of a profile run of `scans` spectra, one every half second:
// a noise floor on every point of a fixed m/z grid of `points` points from
// m/z 150 to 1500, and Gaussian m/z peaks of 80 compounds eluting over the
// scans. As converters write profile runs: 64-bit m/z, 32-bit
// intensities, zlib.
class ProfileRun {
 public:
  ProfileRun(std::size_t scans, std::size_t points);
  mzml_test::Spectrum operator()(std::size_t i) const;
  static mzml_test::Style Style();
  static double MinutesOf(std::size_t i) { return static_cast<double>(i) * 0.5 / 60; }

 private:
  struct Compound {
    double mz, apex, height;
  };
  std::size_t scans_, points_;
  std::vector<Compound> compounds_;
};

// How many spectra of `points` points make a file of about `megabytes`.
std::size_t ScansFor(double megabytes, std::size_t points);
// The run's file in bench-data/ (named by its spectra and, where not
// 24,000, their points), written now when it is not there yet.
std::filesystem::path Prepare(std::size_t scans, std::size_t points);

struct Measured {
  bool ok = false;
  double seconds = 0;    // as the program timed its own read
  double megabytes = 0;  // its own peak resident set
  std::size_t count = 0;
  double sum = 0;
};

// Runs `args` (a program and its arguments) and reads its line.
Measured Run(const std::vector<std::string>& args);

struct Series {
  std::vector<double> seconds, megabytes;
  Measured last;
  bool Add(const Measured& m);
  double median() const;
  double peak() const;
};

void Show(const char* who, const Series& s);
const char* Verdict(bool ok);
// Whether two readers read the same: the same count, and sums equal to
// within rounding.
bool Same(const Measured& a, const Measured& b);

inline constexpr double kMegabyte = 1024.0 * 1024.0;
// The 250 MB run of 24,000-point spectra the TIC and the XICs are timed on.
inline constexpr double kLargeRunMegabytes = 250;
inline constexpr std::size_t kLargeRunPoints = 24000;

}  // namespace mzml_bench

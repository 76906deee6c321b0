#pragma once
// Running a whole program as a benchmark's peer or subject: its time from
// start to exit, its peak resident memory as the kernel counted it, and
// what it printed.
#include <string>
#include <vector>

namespace bench {

struct ChildRun {
  bool ok = false;        // started, and exited with status 0
  double seconds = 0;     // from start to exit, measured here
  double cpuSeconds = 0;  // its user and system time, as the kernel counted it
  double peakBytes = 0;   // the largest resident set it had (MeasuredChild)
  std::string out;        // its standard output
};

// Runs args[0] (a path, or a name found on PATH); its standard error is
// kept as the benchmark's own, or with `errorsToo` read into `out` as well.
ChildRun RunChild(const std::vector<std::string>& args, bool errorsToo = false);
// The same, started through bench_peak_memory so that its own peak memory
// is known; `seconds` then includes that small program's start.
ChildRun MeasuredChild(const std::vector<std::string>& args);

// The median of `values` (not empty).
double Median(std::vector<double> values);

}  // namespace bench

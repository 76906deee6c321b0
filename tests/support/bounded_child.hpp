#pragma once
// A piece of a test run in a child process of its own, its memory and time
// watched: the child is stopped as soon as its resident memory grows past a
// ceiling over what it started with, or it runs past a time ceiling, so a
// fault that would take gigabytes or minutes fails its test without taking
// them. The peak is measured from the child's start (getrusage, its peak
// reset at the fork), so what the test process already holds is not counted.
#include <functional>
#include <string>

namespace test_support {

struct ChildRun {
  enum class End { Finished, OverMemory, OverTime, Failed };
  End end = End::Failed;
  std::string text;        // what the piece gave back, when it finished
  long peakGrowthKiB = 0;  // its peak resident memory beyond its start
};

ChildRun RunBounded(const std::function<std::string()>& piece, long memoryCeilingKiB, double secondsCeiling);

// "finished", "stopped past N KiB", ..., for a test's failure message.
std::string Describe(const ChildRun& run);

}  // namespace test_support

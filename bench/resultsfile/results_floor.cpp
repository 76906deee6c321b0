// The floor of the whole-command benchmark, as a program of its own:
//
//   results_floor RESULTS LC_PEAKS [PATH]
//
// makes the benchmark's values (floor_text.hpp) and, given PATH, writes the
// results file LCMS_WRITERESULTS writes for them there: formatted with
// std::to_chars into one buffer, written once into a temporary file,
// flushed, renamed over PATH, the folder flushed. Without PATH it stops
// after the values, so that a run of each gives what the file costs.
#include <cstdio>
#include <cstdlib>

#include "floor_text.hpp"

int main(int argc, char** argv) {
  using namespace bench::resultsfile;
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: results_floor RESULTS LC_PEAKS [PATH]\n");
    return 2;
  }
  const Values values = MadeValues(std::atoi(argv[1]), std::atoi(argv[2]));
  if (argc == 3) return values.resultTimes.empty() ? 1 : 0;
  if (!WriteFloorFile(argv[3], FormatFloor(values, true), true)) {
    std::perror(argv[3]);
    return 1;
  }
  return 0;
}

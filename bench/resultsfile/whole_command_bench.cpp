// LCMS_WRITERESULTS as a user meets it: whole `quillet-host run`s of a macro
// that loads an MS and an LC chromatogram from peak tables, fills the MS
// chromatogram's store with 25,000 results of 3 MW items and 3 ions each,
// and writes the results file merged with the 25,000 LC peaks, against the
// same macro without the write; and the floor program (results_floor.cpp)
// writing the same bytes (std::to_chars into one buffer, one write, fsync,
// rename, fsync of the folder) against its run that only makes the values.
// What the command costs is the difference within each pair of runs; the
// figure is the median of those differences over the median of the floor's.
//
// The files are compared first: the floor must write the command's file
// byte for byte, or the benchmark fails. The four runs take turns in every
// round, each pair's order swapped from one round to the next. Exit status
// 1 when the limit is missed. QUILLET_PLUGIN names another plug-in for the
// macro runs (the one built beside quillet-host by default).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "floor_text.hpp"
#include "host_run.hpp"

namespace {

namespace fs = std::filesystem;
using namespace bench::resultsfile;

constexpr int kResults = 25000;
constexpr int kLcPeaks = 25000;
constexpr int kRounds = 21;
constexpr double kLimit = 1.3;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A peak table with the numbers written to read back exactly.
bool WritePeakTable(const fs::path& path, int peaks, double (*minutes)(int), double (*area)(int)) {
  std::string text = "rt_min,area,abundance\n";
  char line[96];
  for (int i = 1; i <= peaks; ++i) {
    std::snprintf(line, sizeof line, "%.17g,%.17g,1\n", minutes(i), area(i));
    text += line;
  }
  return bench::WriteTextFile(path, text);
}

double LcTableTime(int k) { return k * 0.008; }

// The fill: the same results, items and ions the floor formats (floor_text.hpp).
std::string FillMacro(const fs::path& ms, const fs::path& lc) {
  char text[1024];
  std::snprintf(text, sizeof text,
                "LOADCGRAM ms, \"%s\"\n"
                "LOADCGRAM lc, \"%s\"\n"
                "FOR i = 1 TO %d\n"
                "  rt = i * 0.01\n"
                "  ADDRETRESULT ms, rt, 1000\n"
                "  FOR k = 0 TO %d\n"
                "    ADDMWITEM ms, rt, 400 + 97.3 * k + (i - 1) * 0.001, k, k + 2, 10 + k\n"
                "    ADDIONITEM ms, rt, 150 + 61.7 * k + (i - 1) * 0.0001, 20 + k\n"
                "  NEXT\n"
                "NEXT\n",
                ms.c_str(), lc.c_str(), kResults, kItems - 1);
  return text;
}

struct Pair {
  std::vector<std::string> with, without;
  std::vector<double> wall, cpu;  // the differences, one per round
};

// Runs the pair once in the order given; false when a run failed.
bool RunPair(Pair& pair, bool withFirst) {
  bench::ChildRun with, without;
  if (withFirst) {
    with = bench::RunChild(pair.with);
    without = bench::RunChild(pair.without);
  } else {
    without = bench::RunChild(pair.without);
    with = bench::RunChild(pair.with);
  }
  if (!with.ok || !without.ok) return false;
  pair.wall.push_back(with.seconds - without.seconds);
  pair.cpu.push_back(with.cpuSeconds - without.cpuSeconds);
  return true;
}

}  // namespace

int main() {
  const fs::path folder = fs::temp_directory_path() / "quillet-whole-command-bench";
  fs::create_directories(folder);
  const fs::path written = folder / "command.ini";
  const fs::path floorFile = folder / "floor.ini";
  const std::string fill = FillMacro(folder / "ms.csv", folder / "lc.csv");
  if (!WritePeakTable(folder / "ms.csv", kResults, ResultTime, MsArea) ||
      !WritePeakTable(folder / "lc.csv", kLcPeaks, LcTableTime, LcArea) ||
      !bench::WriteTextFile(folder / "fill.mac", fill) ||
      !bench::WriteTextFile(folder / "write.mac", fill + "LCMS_WRITERESULTS \"" + written.string() +
                                                      "\", ms, lc, lc, 0.002, 0\n")) {
    std::fprintf(stderr, "the benchmark's files could not be written in %s\n", folder.c_str());
    return 1;
  }
  const std::string results = std::to_string(kResults), lcPeaks = std::to_string(kLcPeaks);
  const char* plugin = std::getenv("QUILLET_PLUGIN");
  auto hostRun = [&](const char* macro) {
    std::vector<std::string> run = {QUILLET_HOST_PATH, "run", (folder / macro).string()};
    if (plugin != nullptr && *plugin != '\0') run.insert(run.end(), {"--plugin", plugin});
    return run;
  };
  Pair command{hostRun("write.mac"), hostRun("fill.mac"), {}, {}};
  Pair floor{{RESULTS_FLOOR_PATH, results, lcPeaks, floorFile.string()}, {RESULTS_FLOOR_PATH, results, lcPeaks}, {}, {}};

  // The same bytes first.
  if (!bench::RunChild(command.with).ok || !bench::RunChild(floor.with).ok) {
    std::fprintf(stderr, "the macro or the floor program failed\n");
    return 1;
  }
  const std::string bytes = ReadFile(written);
  const bool same = !bytes.empty() && bytes == ReadFile(floorFile);
  std::printf("%d results x %d MW x %d ions, %d LC peaks: %zu bytes; the floor's file %s\n", kResults, kItems, kItems,
              kLcPeaks, bytes.size(), same ? "is the command's byte for byte" : "DIFFERS from the command's");
  if (!same) return 1;

  for (int round = 0; round < kRounds; ++round) {
    const bool withFirst = round % 2 == 0;
    if (!RunPair(command, withFirst) || !RunPair(floor, !withFirst)) {
      std::fprintf(stderr, "a run failed in round %d\n", round + 1);
      return 1;
    }
  }
  fs::remove_all(folder);

  const double commandWall = bench::Median(command.wall), floorWall = bench::Median(floor.wall);
  const double commandCpu = bench::Median(command.cpu), floorCpu = bench::Median(floor.cpu);
  std::printf("  the write in the macro  (run with it - run without), median of %d rounds: %6.1f ms, cpu %6.1f ms\n",
              kRounds, commandWall * 1e3, commandCpu * 1e3);
  std::printf("  the floor               (run with it - run without), median of %d rounds: %6.1f ms, cpu %6.1f ms\n",
              kRounds, floorWall * 1e3, floorCpu * 1e3);
  std::printf("  cpu time: the write in the macro / the floor = %.2f\n", commandCpu / floorCpu);
  const double ratio = commandWall / floorWall;
  const bool within = ratio <= kLimit;
  std::printf("%-58s %10.2f (limit %.1f) %s\n", "LCMS_WRITERESULTS in a macro / floor, whole runs", ratio, kLimit,
              within ? "OK" : "OVER");
  return within ? 0 : 1;
}

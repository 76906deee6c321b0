#pragma once
// The batch every batch test runs: four runs of a peak table, the third of
// which cannot be read, and the fourth of which has a name a shell would
// take for commands; and the example batch macro, which writes each run's
// peaks to OUT$.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "host_process.hpp"
#include "temp_folder.hpp"

namespace batch_test {

using profile_test::ReadBytes;
using profile_test::WriteBytes;

// The example batch macro, and the line of its LOADCGRAM, where a run that
// cannot be read stops.
inline std::string PeaksMacro() { return ReadBytes(QUILLET_SOURCE_DIR "/examples/batch-peaks.mac"); }
inline int LoadLine() {
  const std::string text = PeaksMacro();
  const std::size_t at = text.find("\nLOADCGRAM");
  return at == std::string::npos ? 0 : 2 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

inline constexpr char kRisky[] = "d it's $(touch pwned) `touch pwned`; x";

// Writes the macro (peaks.mac) and runs/ into `folder`; the runs as a
// batch's command line names them.
inline std::vector<std::string> WriteFourRuns(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder / "runs");
  const std::string table = "rt_min,area,abundance\n1.0,150.5,20\n2.0,300,45.5\n";
  WriteBytes((folder / "peaks.mac").string(), PeaksMacro());
  WriteBytes((folder / "runs/a.csv").string(), table);
  WriteBytes((folder / "runs/b.csv").string(), table);
  WriteBytes((folder / "runs/c.csv").string(), "rt_min,area,abundance\n1.0,150.5\n");
  WriteBytes((folder / "runs" / (std::string(kRisky) + ".csv")).string(), table);
  return {"runs/a.csv", "runs/b.csv", "runs/c.csv", "runs/" + std::string(kRisky) + ".csv"};
}

// What the summary CSV of that batch holds, its seconds left out: the run,
// its status and its first error line, a row each.
inline std::string FourRunsSummary(const std::filesystem::path& folder) {
  const std::string bad = (folder / "runs/c.csv").string();
  return "run,status,first_error\n"
         "runs/a.csv,0,\n"
         "runs/b.csv,0,\n"
         "runs/c.csv,1,\"peaks.mac:" + std::to_string(LoadLine()) + ": error: LOADCGRAM: " + bad +
         ":2: expected 3 values, found 2\"\n"
         "runs/" + std::string(kRisky) + ".csv,0,\n";
}

// The summary CSV without its seconds column (the third).
inline std::string WithoutSeconds(const std::string& csv) {
  std::string out;
  std::size_t at = 0;
  while (at < csv.size()) {
    std::size_t end = csv.find('\n', at);
    if (end == std::string::npos) end = csv.size();
    std::string line = csv.substr(at, end - at);
    at = end + 1;
    // The first two fields hold no comma here; the third is the seconds.
    const std::size_t first = line.find(',');
    const std::size_t second = line.find(',', first + 1);
    const std::size_t third = line.find(',', second + 1);
    if (third != std::string::npos) line.erase(second, third - second);
    out += line + "\n";
  }
  return out;
}

}  // namespace batch_test

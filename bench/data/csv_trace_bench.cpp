// Loading a 4e6-row trace table (time_min,intensity) the way LOADCGRAM
// does, against a floor: the same file read in the same pieces, each line
// split at its comma and both numbers read with std::from_chars, each over
// its whole field, into vectors that have room for every row. The values
// must be the same.
//
//   time: the loader at most 1.3 times the floor, at the median of rounds
//         measured in turns;
//   memory: the peak of `quillet-host run` on a macro that loads the trace,
//         above the peak of an empty macro's run, at most 1.2 times the
//         bytes of the values.
//
// Exit status 1 when a limit is missed.
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "host_run.hpp"
#include "runs/csv/peak_tables.hpp"
#include "trace_data.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr int kRounds = 9;
constexpr std::size_t kRows = 4'000'000;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// One field of the floor's: the whole of [first, last) read as a number.
bool FloorNumber(const char* first, const char* last, double& value) {
  const auto [end, ec] = std::from_chars(first, last, value);
  return ec == std::errc() && end == last && std::isfinite(value);
}

// The floor: the file split into lines and fields as the format has them
// and both numbers read with from_chars, each over its whole field; of the
// checks only those a trace of plain rows needs (numbers that fill their
// fields and are finite, times not negative and not going back). No
// comments, blanks, CRs or columns by name.
bool FloorLoad(const fs::path& path, std::size_t rows, host::PlotTrace& trace) {
  trace.times.clear();
  trace.intensities.clear();
  trace.times.reserve(rows);
  trace.intensities.reserve(rows);
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return false;
  std::vector<char> buffer(1u << 20);
  std::size_t kept = 0;
  bool header = true;
  double previous = 0;
  while (true) {
    const std::size_t got = std::fread(buffer.data() + kept, 1, buffer.size() - kept, file.get());
    const std::size_t size = kept + got;
    const char* p = buffer.data();
    const char* const end = p + size;
    while (true) {
      const char* line = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      if (line == nullptr) break;
      if (!header) {
        const char* comma = static_cast<const char*>(std::memchr(p, ',', static_cast<std::size_t>(line - p)));
        double t = 0, v = 0;
        if (comma == nullptr || !FloorNumber(p, comma, t) || !FloorNumber(comma + 1, line, v) || t < previous) {
          return false;
        }
        previous = t;
        trace.times.push_back(t);
        trace.intensities.push_back(v);
      }
      header = false;
      p = line + 1;
    }
    kept = static_cast<std::size_t>(end - p);
    std::memmove(buffer.data(), p, kept);
    if (got == 0) break;
  }
  return true;
}

double Loader(const fs::path& path, host::PlotTrace& trace) {
  const auto start = Clock::now();
  auto loaded = host::runs::csv::TraceFrom(host::runs::csv::FileTable(path));
  const double seconds = SecondsSince(start);
  if (loaded.index() != 0) return -1;
  trace = std::move(std::get<0>(loaded));
  return seconds;
}

}  // namespace

int main() {
  const fs::path folder = fs::temp_directory_path() / ("csv-trace-bench-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const fs::path csv = folder / "trace.csv";
  double valueBytes = 0;
  {
    const host::PlotTrace trace = bench::MakeTrace(kRows);
    valueBytes = bench::TraceBytes(trace);
    if (!bench::WriteTraceCsv(csv.string(), trace)) return 1;
  }
  std::vector<double> ratios, loaderTimes, floorTimes;
  for (int round = 0; round < kRounds; ++round) {
    host::PlotTrace loaded, floor;
    const double a = Loader(csv, loaded);
    const auto start = Clock::now();
    if (a < 0 || !FloorLoad(csv, kRows, floor)) return 1;
    const double b = SecondsSince(start);
    if (loaded.times != floor.times || loaded.intensities != floor.intensities) {
      std::printf("the loader's values differ from the floor's\n");
      return 1;
    }
    ratios.push_back(a / b);
    loaderTimes.push_back(a);
    floorTimes.push_back(b);
  }
  bool ok = true;
  const double ratio = bench::Median(ratios);
  std::printf("%zu rows (%.0f MB): the loader %.0f ms, the from_chars floor %.0f ms\n", kRows,
              static_cast<double>(fs::file_size(csv)) / 1e6, bench::Median(loaderTimes) * 1e3,
              bench::Median(floorTimes) * 1e3);
  std::printf("%-52s %8.3fx (limit 1.3) %s\n", "the loader / the floor", ratio, ratio <= 1.3 ? "OK" : "OVER");
  ok = ok && ratio <= 1.3;

  if (!bench::WriteTextFile(folder / "peaks.csv", "rt_min,area,abundance\n") ||
      !bench::WriteTextFile(folder / "load.mac", "LOADCGRAM cg, \"peaks.csv\", \"trace.csv\"\n")) {
    return 1;
  }
  const bench::HostRunMemory load = bench::MeasureHostRun(QUILLET_HOST_PATH, folder / "load.mac");
  if (!load.ok) return 1;
  const double memory = (load.peakBytes - load.emptyBytes) / valueBytes;
  std::printf("quillet-host run, LOADCGRAM: %.0f MB peak, %.0f MB for an empty macro, values %.0f MB\n",
              load.peakBytes / 1e6, load.emptyBytes / 1e6, valueBytes / 1e6);
  std::printf("%-52s %8.3fx (limit 1.2) %s\n", "its peak above the empty run / the values", memory,
              memory <= 1.2 ? "OK" : "OVER");
  ok = ok && memory <= 1.2;
  fs::remove_all(folder);
  return ok ? 0 : 1;
}

// A spectrum table whose header has many column names, each checked for a
// repeat. Linear reading shows as a flat time per column as the width grows
// (a quadratic check grows it in proportion to the width).
#include <chrono>
#include <cstdio>
#include <string>
#include <variant>

#include "runs/csv/peak_tables.hpp"

int main() {
  using Clock = std::chrono::steady_clock;
  std::printf("%10s %12s %16s\n", "columns", "ms", "ns per column");
  for (int width : {25'000, 50'000, 100'000, 200'000, 400'000}) {
    std::string text;
    for (int i = 0; i < width; ++i) text += "c" + std::to_string(i) + ",";
    text += "mz,abundance\n";
    for (int i = 0; i < width; ++i) text += "0,";
    text += "100,5\n";
    const auto start = Clock::now();
    const auto read = host::runs::csv::SpectrumFromCsv(text);
    const auto elapsed = Clock::now() - start;
    if (read.index() != 0) {
      std::printf("refused: %s\n", std::get<1>(read).reason.c_str());
      return 1;
    }
    const double ms = std::chrono::duration<double, std::milli>(elapsed).count();
    std::printf("%10d %12.2f %16.1f\n", width, ms, ms * 1e6 / width);
  }
  return 0;
}

/*
 * Builds a synthetic chromatogram in memory and writes it as text or raw doubles. The writers and
 * the size figure work from the trace's two parallel arrays, which MakeTrace fills to equal
 * length.
 */
#include "trace_data.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>

namespace bench {

host::PlotTrace MakeTrace(std::size_t points) {
  host::PlotTrace trace;
  trace.times.reserve(points);
  trace.intensities.reserve(points);
  // The fixed seed makes runs repeatable; the peaks draw from the generator before the noise does,
  // so reordering the draws changes the trace.
  std::mt19937 random(2024);
  std::normal_distribution<double> noise(0.0, 150.0);
  std::uniform_real_distribution<double> where(0.5, 59.5), height(2e3, 4e5);
  struct Peak {
    double rt, height;
  };
  std::vector<Peak> peaks(300);
  for (Peak& p : peaks) p = {where(random), height(random)};
  // Each peak's share, added only near its apex.
  std::vector<double> y(points, 0.0);
  const double step = 60.0 / static_cast<double>(points);
  for (const Peak& p : peaks) {
    // With 60,000 points the step is 0.001 minutes, so a peak at 10 minutes touches about 100
    // points, 9.95 to 10.05. At that edge the exponent is -0.0025 / 0.0001 = -25, too small to
    // survive the rounding below.
    const auto from = static_cast<std::size_t>(std::max(0.0, (p.rt - 0.05) / step));
    const auto to = std::min(points, static_cast<std::size_t>((p.rt + 0.05) / step));
    for (std::size_t i = from; i < to; ++i) {
      const double d = static_cast<double>(i) * step - p.rt;
      y[i] += p.height * std::exp(-d * d / 0.0001);
    }
  }
  for (std::size_t i = 0; i < points; ++i) {
    const double t = static_cast<double>(i) * step;
    trace.times.push_back(t);
    trace.intensities.push_back(std::round(3000 + 800 * std::sin(t / 9) + y[i] + noise(random)));
  }
  return trace;
}

bool WriteTraceCsv(const std::string& path, const host::PlotTrace& trace) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return false;
  std::fputs("time_min,intensity\n", file.get());
  char line[80];
  for (std::size_t i = 0; i < trace.times.size(); ++i) {
    // The shortest text of a double fits in 24 characters, so both numbers stay within their
    // limits and leave room for the comma and newline.
    char* end = std::to_chars(line, line + 40, trace.times[i]).ptr;
    *end++ = ',';
    end = std::to_chars(end, line + 78, trace.intensities[i]).ptr;
    *end++ = '\n';
    std::fwrite(line, 1, static_cast<std::size_t>(end - line), file.get());
  }
  return std::fflush(file.get()) == 0;
}

bool WriteTraceRaw(const std::string& path, const host::PlotTrace& trace) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return false;
  const std::size_t n = trace.times.size();
  // Flushing here brings a late write error into the result, since the deleter's fclose status is
  // lost.
  return std::fwrite(trace.times.data(), sizeof(double), n, file.get()) == n &&
         std::fwrite(trace.intensities.data(), sizeof(double), n, file.get()) == n && std::fflush(file.get()) == 0;
}

double TraceBytes(const host::PlotTrace& trace) {
  return static_cast<double>(trace.times.size() + trace.intensities.size()) * sizeof(double);
}

}  // namespace bench

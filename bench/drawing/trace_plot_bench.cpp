// Plots of long traces, SAVEPLOT and SHOWPLOT's redraw, in five figures:
//
//   1. SAVEPLOT of a 4e6-point trace to PNG against matplotlib drawing the
//      same trace as one line plot of the same size (Python 3 with
//      matplotlib, /usr/bin/python3 or $BENCH_PYTHON; its own time from
//      making the figure to the written file), in turns; limit 0.5 at the
//      median;
//   2. the peak memory of `quillet-host run` on a macro that loads that
//      trace from its CSV file and saves its plot, above the peak of an
//      empty macro's run, against the bytes of the trace's values; limit 1.3;
//   3. the size of the PDF of that plot; limit 100 KB;
//   4. SAVEPLOT of a 4e6-point trace against a 1e6-point one; limit 4.5;
//   5. a SHOWPLOT redraw of the whole run (what the window does on every
//      zoom or resize: an image of the window's size, the range of the
//      whole run, the plot) of a 4e6-point trace against a 1e4-point one;
//      limit 3.
//
// Times are medians of rounds measured in turns. Exit status 1 when a
// limit is missed or a peer cannot be run.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "commands/command_context.hpp"
#include "commands/command_table.hpp"
#include "host/plot/chromatogram_plot.hpp"
#include "host/processor.hpp"
#include "host_run.hpp"
#include "platform/gdi.hpp"
#include "platform/gdi_surfaces.hpp"
#include "trace_data.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr int kRounds = 5;
constexpr std::size_t kLong = 4'000'000;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

struct Limits {
  bool ok = true;
  void Line(const char* what, double value, const char* unit, double limit) {
    const bool within = value <= limit;
    std::printf("%-58s %10.3f%s (limit %.1f) %s\n", what, value, unit, limit, within ? "OK" : "OVER");
    ok = ok && within;
  }
};

// SAVEPLOT as a macro calls it, into `path`; its seconds, or -1.
double SavePlot(host::CommandProcessor& p, hostapi::OBJ_BASECLASS* cg, const fs::path& path) {
  const host::macro::HostCommand* command = host::commands::HostCalls().FindCommand("saveplot");
  host::ObjectRef name = p.MakeString(path.string());
  std::vector<hostapi::OBJ_BASECLASS*> args{cg, name.get()};
  args.resize(command->params.size(), nullptr);
  std::ostringstream out;
  host::commands::CommandContext context(p, path.parent_path(), out);
  const auto start = Clock::now();
  const bool ok = !command->handler(context, args).failed();
  return ok ? SecondsSince(start) : -1;
}

// What the plot window does to redraw the whole run; its seconds.
double Redraw(host::CommandProcessor& p, hostapi::OBJ_BASECLASS* cg) {
  const auto start = Clock::now();
  const host::plot::PlotPage page;
  HDC dc = platform::gdi::CreateImageDC(page.width, page.height);
  const host::plot::PlotRange range = host::plot::WholeRunRange(p.DataOf(cg)->set(), page, dc);
  host::plot::RenderChromatogramPlot(p, cg, dc, page, &range);
  platform::gdi::ImagePixels pixels;
  platform::gdi::ImagePixelsOf(dc, &pixels);
  const double seconds = SecondsSince(start);
  DeleteDC(dc);
  return seconds;
}

host::ObjectRef Traced(host::CommandProcessor& p, host::PlotTrace trace) {
  host::DataSet set;
  set.description = "Chromatogram";
  set.trace = std::move(trace);
  return p.MakeChromatogram(std::move(set));
}

// The median over rounds of a / b, the two measured in turns.
double MedianRatio(const std::function<double()>& a, const std::function<double()>& b, double* medianA = nullptr) {
  std::vector<double> ratios, as;
  for (int round = 0; round < kRounds; ++round) {
    const double x = a(), y = b();
    if (x < 0 || y <= 0) return -1;
    ratios.push_back(x / y);
    as.push_back(x);
  }
  if (medianA != nullptr) *medianA = bench::Median(as);
  return bench::Median(ratios);
}

// The peer's time for the same plot; -1 when it cannot be run.
double Matplotlib(const std::string& python, const fs::path& raw, const fs::path& out) {
  const bench::ChildRun run = bench::RunChild({python, BENCH_SOURCE_DIR "/matplotlib_line_plot.py", raw.string(),
                                               out.string(), "900", "560"});
  if (!run.ok) return -1;
  return std::atof(run.out.c_str());
}

}  // namespace

int main() {
  const fs::path folder = fs::temp_directory_path() / ("trace-plot-bench-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const char* peer = std::getenv("BENCH_PYTHON");
  const std::string python = peer != nullptr && *peer != '\0' ? peer : "/usr/bin/python3";
  Limits limits;
  host::CommandProcessor p;
  const host::PlotTrace longTrace = bench::MakeTrace(kLong);
  host::ObjectRef longPlot = Traced(p, longTrace);

  // 1. Against matplotlib.
  if (!bench::WriteTraceRaw((folder / "trace.raw").string(), longTrace)) return 1;
  double saveplot = 0;
  const double vsPeer = MedianRatio([&] { return SavePlot(p, longPlot.get(), folder / "plot.png"); },
                                    [&] { return Matplotlib(python, folder / "trace.raw", folder / "peer.png"); },
                                    &saveplot);
  if (vsPeer < 0) {
    std::printf("SAVEPLOT or matplotlib (%s) failed; scripts/bench installs python3-matplotlib\n", python.c_str());
    return 1;
  }
  std::printf("SAVEPLOT of %zu points to PNG: %.0f ms\n", kLong, saveplot * 1e3);
  limits.Line("SAVEPLOT of 4e6 points / matplotlib's line plot", vsPeer, "x", 0.5);

  // 2. Memory of the whole run, loading the trace from its file.
  if (!bench::WriteTraceCsv((folder / "trace.csv").string(), longTrace) ||
      !bench::WriteTextFile(folder / "peaks.csv", "rt_min,area,abundance\n") ||
      !bench::WriteTextFile(folder / "plot.mac",
                            "LOADCGRAM cg, \"peaks.csv\", \"trace.csv\"\nSAVEPLOT cg, \"" +
                                (folder / "run.png").string() + "\"\n")) {
    return 1;
  }
  const bench::HostRunMemory plot = bench::MeasureHostRun(QUILLET_HOST_PATH, folder / "plot.mac");
  if (!plot.ok) return 1;
  std::printf("quillet-host run, load and SAVEPLOT: %.0f MB peak, %.0f MB for an empty macro, trace %.0f MB\n",
              plot.peakBytes / 1e6, plot.emptyBytes / 1e6, bench::TraceBytes(longTrace) / 1e6);
  limits.Line("its peak memory above the empty run / the trace's values",
              (plot.peakBytes - plot.emptyBytes) / bench::TraceBytes(longTrace), "x", 1.3);

  // 3. The PDF.
  if (SavePlot(p, longPlot.get(), folder / "plot.pdf") < 0) return 1;
  limits.Line("the PDF of the 4e6-point plot", static_cast<double>(fs::file_size(folder / "plot.pdf")) / 1e3,
              " KB", 100);

  // 4. A four times longer trace.
  host::ObjectRef shortPlot = Traced(p, bench::MakeTrace(kLong / 4));
  const double longer = MedianRatio([&] { return SavePlot(p, longPlot.get(), folder / "plot.png"); },
                                    [&] { return SavePlot(p, shortPlot.get(), folder / "short.png"); });
  limits.Line("SAVEPLOT of 4e6 points / of 1e6 points", longer, "x", 4.5);

  // 5. SHOWPLOT's redraw.
  host::ObjectRef smallPlot = Traced(p, bench::MakeTrace(10'000));
  double redraw = 0;
  const double redraws =
      MedianRatio([&] { return Redraw(p, longPlot.get()); }, [&] { return Redraw(p, smallPlot.get()); }, &redraw);
  std::printf("SHOWPLOT redraw of %zu points: %.1f ms\n", kLong, redraw * 1e3);
  limits.Line("SHOWPLOT redraw of 4e6 points / of 1e4 points", redraws, "x", 3.0);

  fs::remove_all(folder);
  return limits.ok ? 0 : 1;
}

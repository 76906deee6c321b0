// LCMS_WRITERESULTS through the loaded plug-in, as a macro calls it, on
// 20,000 results with 5 MW items and 5 ions each merged with 25,000 LC
// peaks, and on 4 times the results. The floor is the same file made by
// formatting the same values with snprintf into one buffer and writing it
// at once; the bench checks that both files are the same bytes.
//
// Prints one figure a line ("name value"); run_bench.py adds Python's
// configparser and the ratios.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/objects.hpp"
#include "host/plugin.hpp"
#include "host/processor.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kItems = 5;
constexpr int kLcPeaks = 25000;
constexpr double kTolerance = 0.002;
constexpr int kRepeats = 3;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct Peak {
  double minutes;
  double area;
};

// The values the command reads, as plain arrays, for the floor.
struct Values {
  std::vector<double> resultTimes;
  std::vector<double> msAreas;
  std::vector<Peak> lc;
};

double Mw(int i, int k) { return 400.0 + 97.3 * k + i * 0.001; }
double Ion(int i, int k) { return 150.0 + 61.7 * k + i * 0.0001; }

std::vector<Peak> ReadPeaks(host::CommandProcessor& p, const host::ObjectRef& cg) {
  const hostapi::CDataObject* data = p.DataOf(cg.get());
  std::vector<Peak> peaks;
  for (std::size_t j = 1; j <= data->GetPeakCount(); ++j) {
    hostapi::PeakRecord r{};
    data->GetPeak(static_cast<std::uint16_t>(j), &r);
    peaks.push_back({hostapi::PeakPosition(r) / 60000.0, hostapi::PeakArea(r)});
  }
  return peaks;
}

// The floor: the whole file in one buffer, one write.
std::string FormatFloor(const Values& v) {
  std::string body;
  body.reserve(v.resultTimes.size() * 600);
  char value[512];
  char section[32];
  std::size_t n = 0;
  auto key = [&](const char* k, const char* text) { body.append(k).append(1, '=').append(text).append("\r\n"); };
  auto number = [&](const char* k, double x, int precision) {
    std::snprintf(value, sizeof value, "%.*lf", precision, x);
    key(k, value);
  };
  auto beginSection = [&]() {
    std::snprintf(section, sizeof section, "[Peak %zu]\r\n", ++n);
    body.append(section);
  };
  auto lcOnly = [&](const Peak& p) {
    beginSection();
    key("MSTime", "");
    key("MSArea", "");
    number("LCTime", p.minutes, 15);
    number("LCArea", p.area, 0);
  };
  std::size_t j = 0;
  for (std::size_t i = 0; i < v.resultTimes.size(); ++i) {
    const double rt = v.resultTimes[i];
    const Peak* match = nullptr;
    while (j < v.lc.size()) {
      if (std::fabs(v.lc[j].minutes - rt) <= kTolerance) {
        match = &v.lc[j++];
        break;
      }
      if (v.lc[j].minutes >= rt) break;
      lcOnly(v.lc[j++]);
    }
    beginSection();
    number("MSTime", rt, 15);
    if (i < v.msAreas.size()) number("MSArea", v.msAreas[i], 0); else key("MSArea", "");
    if (match != nullptr) {
      number("LCTime", match->minutes, 15);
      number("LCArea", match->area, 0);
    } else {
      key("LCTime", "");
      key("LCArea", "");
    }
    std::snprintf(value, sizeof value, "%d", kItems);
    key("NumMW", value);
    for (int k = kItems - 1, m = 1; k >= 0; --k, ++m) {  // the list is in descending weight
      char weight[400];
      char name[16];
      std::snprintf(weight, sizeof weight, "%.*lf", 15, Mw(static_cast<int>(i), k));
      std::snprintf(value, sizeof value, "%s,%d:%d", weight, k, k + 2);
      std::snprintf(name, sizeof name, "MW%d", m);
      key(name, value);
    }
    std::snprintf(value, sizeof value, "%d", kItems);
    key("NumIons", value);
    for (int k = kItems - 1, m = 1; k >= 0; --k, ++m) {
      char name[16];
      std::snprintf(name, sizeof name, "Ion%d", m);
      number(name, Ion(static_cast<int>(i), k), 2);
    }
  }
  for (; j < v.lc.size(); ++j) lcOnly(v.lc[j]);
  std::string file = "[Header]\r\nVersion=1\r\nReportFormat=2\r\n";
  std::snprintf(value, sizeof value, "NumPeaks=%zu\r\n", n);
  file.append(value).append(body);
  return file;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  return ::close(fd) == 0 && ok;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Measured {
  double plugin = 0;
  double floor = 0;
  std::size_t bytes = 0;
  bool same = false;
};

hostapi::Status Call(host::CommandProcessor& p, const char* name, std::vector<hostapi::OBJ_BASECLASS*> fixed,
                     std::initializer_list<double> numbers) {
  std::vector<host::ObjectRef> keep;
  for (double x : numbers) {
    keep.push_back(p.MakeNumber(x));
    fixed.push_back(keep.back().get());
  }
  return p.CallCommand(name, fixed);
}

bool Measure(int results, const std::string& path, Measured& out) {
  host::Session session;
  const std::string plugin = host::PluginPathFromEnvironment(QUILLET_PLUGIN_PATH);
  if (session.Open(plugin) != hostapi::kOk) {
    std::fprintf(stderr, "the plug-in %s did not connect\n", plugin.c_str());
    return false;
  }
  host::CommandProcessor& p = session.processor();

  Values v;
  host::DataSet msSet;
  for (int i = 1; i <= std::min(results, 65535); ++i) {
    msSet.peaks.push_back(host::ChromatogramPeak(i * 0.01, 500.0 + i * 0.7, 1.0));
  }
  host::DataSet lcSet;
  for (int k = 1; k <= kLcPeaks; ++k) lcSet.peaks.push_back(host::ChromatogramPeak(k * 0.008, 1000.0 + k * 1.3, 1.0));
  host::ObjectRef ms = p.MakeChromatogram(std::move(msSet));
  host::ObjectRef lc = p.MakeChromatogram(std::move(lcSet));
  for (int i = 1; i <= results; ++i) {
    const double rt = i * 0.01;
    v.resultTimes.push_back(rt);
    if (Call(p, "ADDRETRESULT", {ms.get()}, {rt, 1000.0}) != 0) return false;
    for (int k = 0; k < kItems; ++k) {
      if (Call(p, "ADDMWITEM", {ms.get()}, {rt, Mw(i - 1, k), 1.0 * k, k + 2.0, 10.0 + k}) != 0) return false;
      if (Call(p, "ADDIONITEM", {ms.get()}, {rt, Ion(i - 1, k), 20.0 + k}) != 0) return false;
    }
  }
  for (const Peak& peak : ReadPeaks(p, ms)) v.msAreas.push_back(peak.area);
  v.lc = ReadPeaks(p, lc);

  host::ObjectRef file = p.MakeString(path);
  host::ObjectRef tolerance = p.MakeNumber(kTolerance);
  host::ObjectRef unused = p.MakeNumber(0);
  std::vector<double> pluginTimes;
  std::vector<double> floorTimes;
  for (int r = 0; r < kRepeats; ++r) {
    const auto start = Clock::now();
    const hostapi::Status s = p.CallCommand(
        "LCMS_WRITERESULTS", std::vector<hostapi::OBJ_BASECLASS*>{file.get(), ms.get(), lc.get(), lc.get(),
                                                                  tolerance.get(), unused.get()});
    pluginTimes.push_back(Seconds(Clock::now() - start));
    if (s != 0) {
      std::fprintf(stderr, "LCMS_WRITERESULTS failed with %u\n", s);
      return false;
    }
  }
  const std::string written = ReadFile(path);
  std::string floorText;
  for (int r = 0; r < kRepeats; ++r) {
    const auto start = Clock::now();
    floorText = FormatFloor(v);
    if (!WriteFile(path + ".floor", floorText)) return false;
    floorTimes.push_back(Seconds(Clock::now() - start));
  }
  out.plugin = *std::min_element(pluginTimes.begin(), pluginTimes.end());
  out.floor = *std::min_element(floorTimes.begin(), floorTimes.end());
  out.bytes = written.size();
  out.same = written == floorText;
  ::unlink((path + ".floor").c_str());
  return true;
}

}  // namespace

// Argument: the path of the results file to write (kept for the Python side).
int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "/tmp/quillet-resultsfile-bench.ini";
  const std::string path4 = path + ".4x";
  Measured base;
  Measured four;
  if (!Measure(20000, path, base) || !Measure(80000, path4, four)) return 1;
  ::unlink(path4.c_str());
  std::printf("results %d\n", 20000);
  std::printf("lc_peaks %d\n", kLcPeaks);
  std::printf("file_bytes %zu\n", base.bytes);
  std::printf("plugin_seconds %.6f\n", base.plugin);
  std::printf("floor_seconds %.6f\n", base.floor);
  std::printf("same_bytes_as_floor %d\n", base.same && four.same ? 1 : 0);
  std::printf("plugin_4x_seconds %.6f\n", four.plugin);
  std::printf("output_file %s\n", path.c_str());
  return base.same && four.same ? 0 : 1;
}

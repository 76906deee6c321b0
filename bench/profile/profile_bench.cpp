// Runs of private-profile writes to one file: keys added at the end, and
// keys that are already there replaced or deleted; N writes on a file of N
// keys, and 4 N writes on a file of 4 N keys. Each run ends with the flush
// form, so the figures hold what reaching the disk costs. A write must cost
// what it writes, not what the file holds: 4 times the run on 4 times the
// file may take at most 6 times as long (a write that costs the file's size
// would take 16 times; beyond 4 times is what the processor's caches add
// when the indexes outgrow them), and replacing takes at most 4 times as
// long as appending. Exit status 1 when a limit is missed.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/profile.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWrites = 20000;
constexpr int kRounds = 5;

std::string Key(int i) { return "key" + std::to_string(i); }

// A file of `keys` keys in one section, written by the profile calls.
void Prepare(const std::string& path, int keys) {
  ::unlink(path.c_str());
  for (int i = 0; i < keys; ++i) WritePrivateProfileStringA("Data", Key(i).c_str(), "first value", path.c_str());
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());
}

double Time(const std::function<void()>& run) {
  const auto start = Clock::now();
  run();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Figure {
  const char* name;
  int fileKeys;
  std::function<void(const std::string&, int)> writes;  // `fileKeys` of them, on a prepared file
  std::vector<double> seconds;
  double Median() const {
    std::vector<double> s = seconds;
    std::sort(s.begin(), s.end());
    return s[s.size() / 2];
  }
};

}  // namespace

int main(int argc, char** argv) {
  const std::string path = std::string(argc > 1 ? argv[1] : "/tmp") + "/quillet-profile-bench.ini";
  auto append = [](const std::string& p, int n) {
    for (int i = 0; i < n; ++i) WritePrivateProfileStringA("More", Key(i).c_str(), "added value", p.c_str());
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, p.c_str());
  };
  auto replace = [](const std::string& p, int n) {
    for (int i = 0; i < n; ++i) WritePrivateProfileStringA("Data", Key(i).c_str(), "second value", p.c_str());
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, p.c_str());
  };
  auto remove = [](const std::string& p, int n) {
    for (int i = 0; i < n; ++i) WritePrivateProfileStringA("Data", Key(i).c_str(), nullptr, p.c_str());
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, p.c_str());
  };
  std::vector<Figure> figures = {
      {"append 20000 keys to a file of 20000", kWrites, append, {}},
      {"append 80000 keys to a file of 80000", 4 * kWrites, append, {}},
      {"replace 20000 keys of a file of 20000", kWrites, replace, {}},
      {"replace 80000 keys of a file of 80000", 4 * kWrites, replace, {}},
      {"delete 20000 keys of a file of 20000", kWrites, remove, {}},
      {"delete 80000 keys of a file of 80000", 4 * kWrites, remove, {}},
  };
  for (int r = 0; r < kRounds; ++r) {
    for (std::size_t i = 0; i < figures.size(); ++i) {
      Figure& f = figures[(static_cast<std::size_t>(r) + i) % figures.size()];
      Prepare(path, f.fileKeys);
      f.seconds.push_back(Time([&] { f.writes(path, f.fileKeys); }));
    }
  }
  ::unlink(path.c_str());
  std::printf("private-profile writes, %d rounds, order rotating (median):\n", kRounds);
  for (const Figure& f : figures) std::printf("  %-40s %8.1f ms\n", f.name, f.Median() * 1000);
  const double replaceVsAppend = figures[2].Median() / figures[0].Median();
  const double appendGrowth = figures[1].Median() / figures[0].Median();
  const double replaceGrowth = figures[3].Median() / figures[2].Median();
  const double deleteGrowth = figures[5].Median() / figures[4].Median();
  struct Check {
    const char* text;
    double value;
    bool ok;
  };
  const Check checks[] = {
      {"replace / append                  = %5.2f  (limit <= 4)", replaceVsAppend, replaceVsAppend <= 4.0},
      {"append, 4x run and file: grows by  = %5.2f  (limit <= 6)", appendGrowth, appendGrowth <= 6.0},
      {"replace, 4x run and file: grows by = %5.2f  (limit <= 6)", replaceGrowth, replaceGrowth <= 6.0},
      {"delete, 4x run and file: grows by  = %5.2f  (limit <= 6)", deleteGrowth, deleteGrowth <= 6.0},
  };
  bool all = true;
  for (const Check& c : checks) {
    std::printf(c.text, c.value);
    std::printf("  %s\n", c.ok ? "OK" : "MISSED");
    all = all && c.ok;
  }
  return all ? 0 : 1;
}

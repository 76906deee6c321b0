// The reader's time is linear in the long pieces a run may hold, each
// measured in one run against a peer of its own: one attribute, and one
// comment, of 16 MiB (the most a token may take) against four of 4 MiB in a
// file of the same size (a reader that scanned a token again on every read
// would take 4 times as long on the one); a <binary> of 200 MB against one of
// 50 MB; 8,000 references to a parameter group of 50,000 against 2,000 (each
// would cost the whole group); and the refusal of an attribute of 300 MB
// against one of 100 MB, both stopped at the limit. Each read is the
// total-ion chromatogram of the run in memory, the median of 3. Limits: 2
// for the tokens (the one long token is scanned a little more often, and
// its buffer is new memory), 1.5 for the references and the refusals, 8
// for the <binary>s (twice their size ratio). Exit status 1 when a limit is
// missed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "mzml_writer.hpp"
#include "runs/mzml/reader/run_queries.hpp"

namespace {

namespace mzml = host::runs::mzml;
namespace runs = host::runs;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 3;
constexpr std::size_t kMiB = std::size_t{1} << 20;

std::string Param(const std::string& accession, const std::string& name, const std::string& value = "",
                  const std::string& unit = "") {
  return "<cvParam cvRef=\"MS\" accession=\"" + accession + "\" name=\"" + name + "\" value=\"" + value + "\"" +
         (unit.empty() ? "" : " unitAccession=\"" + unit + "\"") + "/>";
}

std::string Doubles(const std::vector<double>& values) {
  std::string bytes(values.size() * 8, '\0');
  std::memcpy(bytes.data(), values.data(), bytes.size());
  return mzml_test::Base64(bytes);
}

// One MS1 spectrum of `mz` and `intensities`, `params` among its own and
// `head` before its run.
std::string Run(const std::vector<double>& mz, const std::vector<double>& intensities, const std::string& params,
                const std::string& head = "") {
  const std::string plain = Param("MS:1000523", "64-bit float") + Param("MS:1000576", "no compression");
  return "<?xml version=\"1.0\"?>\n<mzML xmlns=\"http://psi.hupo.org/ms/mzml\" version=\"1.1.0\">\n" + head +
         "<run id=\"bench\">\n<spectrumList count=\"1\">\n<spectrum index=\"0\" id=\"scan=1\" defaultArrayLength=\"" +
         std::to_string(mz.size()) + "\">\n" + Param("MS:1000511", "ms level", "1") + params +
         "\n<scanList count=\"1\"><scan>" + Param("MS:1000016", "scan start time", "1", "UO:0000031") +
         "</scan></scanList>\n<binaryDataArrayList count=\"2\">\n<binaryDataArray>" + plain +
         Param("MS:1000514", "m/z array") + "<binary>" + Doubles(mz) +
         "</binary></binaryDataArray>\n<binaryDataArray>" + plain + Param("MS:1000515", "intensity array") +
         "<binary>" + Doubles(intensities) +
         "</binary></binaryDataArray>\n</binaryDataArrayList>\n</spectrum>\n</spectrumList>\n</run>\n</mzML>\n";
}

std::string Repeated(const std::string& piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// The median seconds of reading the TIC of `file`, and whether it read.
double Time(const std::string& file, bool& read) {
  std::vector<double> times;
  for (int round = 0; round < kRounds; ++round) {
    const auto bytes = mzml::RunBytes::FromMemory(file);
    const auto start = Clock::now();
    const auto tic = mzml::ReadRunChromatogram(*bytes, runs::TraceKind::TotalIon);
    times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    read = std::holds_alternative<runs::RunTrace>(tic);
  }
  std::sort(times.begin(), times.end());
  return times[kRounds / 2];
}

struct Pair {
  const char* what;
  double small, large;  // of what `unit` names
  const char* unit;
  std::function<std::string(double)> make;
  double limit;  // on the time of `large` over that of `small`
  bool refused;  // both are refused, so both take the time to the limit
};

}  // namespace

int main() {
  const std::vector<double> one{100}, five{5};
  const std::string group = "<referenceableParamGroupList count=\"1\"><referenceableParamGroup id=\"g\">" +
                            Repeated(Param("MS:1000127", "centroid spectrum"), 25'000) +
                            Repeated(Param("MS:1000579", "MS1 spectrum"), 25'000) +
                            "</referenceableParamGroup></referenceableParamGroupList>\n";
  // 16 MiB of tokens of `mib` MiB each, each a little short of it.
  const auto tokens = [&](double mib, const std::string& open, char fill, const std::string& close) {
    const auto count = static_cast<std::size_t>(16 / mib);
    const std::string token = open + std::string(static_cast<std::size_t>(mib * kMiB) - 1024, fill) + close;
    return Run(one, five, Repeated(token, count));
  };
  const Pair pairs[] = {
      {"16 MiB of attributes", 4, 16, "MiB each",
       [&](double mib) { return tokens(mib, "<userParam name=\"note\" value=\"", 'a', "\"/>"); }, 2, false},
      {"16 MiB of comments", 4, 16, "MiB each", [&](double mib) { return tokens(mib, "<!--", 'c', "-->"); }, 2, false},
      {"a <binary> of base64", 50, 200, "MB",
       [](double mb) {
         // Two arrays of 8 bytes a value, 4/3 of that in base64.
         const auto count = static_cast<std::size_t>(mb * 1e6 / 2 / 8 * 3 / 4);
         std::vector<double> mz(count), intensities(count, 2.0);
         for (std::size_t i = 0; i < count; ++i) mz[i] = 100 + 1e-4 * static_cast<double>(i);
         return Run(mz, intensities, "");
       },
       8, false},
      {"references to a group of 50,000 parameters", 2'000, 8'000, "references",
       [&](double refs) {
         return Run(one, five, Repeated("<referenceableParamGroupRef ref=\"g\"/>", static_cast<std::size_t>(refs)),
                    group);
       },
       1.5, false},
      {"an attribute, refused", 100, 300, "MB",
       [&](double mb) {
         return Run(
             one, five,
             "<userParam name=\"note\" value=\"" + std::string(static_cast<std::size_t>(mb * 1e6), 'a') + "\"/>");
       },
       1.5, true},
  };
  int status = 0;
  for (const Pair& pair : pairs) {
    bool smallRead = false, largeRead = false;
    const double small = Time(pair.make(pair.small), smallRead);
    const double large = Time(pair.make(pair.large), largeRead);
    const double ratio = large / small;
    const bool asExpected = smallRead == !pair.refused && largeRead == !pair.refused;
    const bool ok = ratio <= pair.limit && asExpected;
    std::printf("%s: %g %s %.4f s, %g %s %.4f s: %.2fx (limit %.1fx)%s%s\n", pair.what, pair.small, pair.unit, small,
                pair.large, pair.unit, large, ratio, pair.limit,
                asExpected ? "" : " (not read or refused as it should be)", ok ? "" : "  MISSED");
    if (!ok) status = 1;
  }
  return status;
}

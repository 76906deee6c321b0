// The results file's text is formatted straight into one buffer: it must be
// byte for byte the file the private-profile writer makes of the same keys
// written one call each in the order the format gives (Version, then
// ReportFormat, the Peak sections key by key, and NumPeaks last, which joins
// [Header]). Checked on a large random run: results with and without items,
// LC peaks matched and unclaimed, results beyond the MS peaks, far-off and
// negative values.
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "results_file_fixture.hpp"

namespace quillet::test {
namespace {

// The sections of a written file and their KEY=VALUE lines, in file order.
std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> Sections(const std::string& text) {
  std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> sections;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    const std::string line = text.substr(at, end - at);
    at = end + 2;
    if (line.front() == '[') {
      sections.push_back({line.substr(1, line.size() - 2), {}});
    } else {
      const std::size_t equals = line.find('=');
      sections.back().second.push_back({line.substr(0, equals), line.substr(equals + 1)});
    }
  }
  return sections;
}

TEST_F(ResultsFileTest, TheTextIsTheOneTheProfileWriterMakesOfTheSameKeys) {
  std::mt19937 engine(5);
  auto random = [&engine] { return static_cast<int>(engine() % 1000000); };
  std::vector<ChromatogramRow> msPeaks, lcPeaks;
  for (int k = 1; k <= 300; ++k) msPeaks.push_back({k * 0.05, (random() % 100000) / 7.0, 1});
  for (int k = 1; k <= 900; ++k) lcPeaks.push_back({k * 0.02 + (random() % 5) * 0.003, (random() % 100000) / 3.0, 1});
  auto ms = Chromatogram(msPeaks);
  auto lc = Chromatogram(lcPeaks);
  for (int i = 0; i < 400; ++i) {
    const double rt = 0.04 * i + (random() % 7) * 0.001;
    ASSERT_EQ(Call("ADDRETRESULT", {ms, rt, 100}), 0);
    for (int k = 0; k < random() % 4; ++k) {
      const double mw = k == 2 ? -1e18 : 100.0 + (random() % 100000) / 13.0;
      ASSERT_EQ(Call("ADDMWITEM", {ms, rt, mw, k, k + 2, 10}), 0);
      ASSERT_EQ(Call("ADDIONITEM", {ms, rt, k == 1 ? 1e300 : mw / 2, 10}), 0);
    }
  }
  ASSERT_EQ(WriteResults(ms, lc, lc, 0.005), 0) << LastRaisedText();
  const std::string written = FileBytes();

  const auto sections = Sections(written);
  ASSERT_GE(sections.size(), 2u);
  const std::string replay = folder_.File("replay.ini");
  auto put = [&](const std::string& section, const std::pair<std::string, std::string>& key) {
    ASSERT_TRUE(WritePrivateProfileStringA(section.c_str(), key.first.c_str(), key.second.c_str(), replay.c_str()));
  };
  const auto& header = sections.front().second;
  ASSERT_EQ(header.back().first, "NumPeaks");
  for (std::size_t k = 0; k + 1 < header.size(); ++k) put("Header", header[k]);
  for (std::size_t s = 1; s < sections.size(); ++s)
    for (const auto& key : sections[s].second) put(sections[s].first, key);
  put("Header", header.back());
  ASSERT_TRUE(platform::FlushProfiles());
  EXPECT_EQ(written, profile_test::ReadBytes(replay));
  EXPECT_EQ(sections.size(), 1 + std::stoul(header.back().second));
}

}  // namespace
}  // namespace quillet::test

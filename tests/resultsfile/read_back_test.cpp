// A results file read back by the profile reader and by Python's
// configparser: both must find the same sections, keys and values.
#include <cstdio>
#include <memory>
#include <string>

#include "results_file_fixture.hpp"

namespace quillet::test {
namespace {

// Every key as "section|key=value", one a line, in file order, as the
// profile reader lists and reads them.
std::string DumpWithProfileReader(const std::string& file) {
  std::string sections(1 << 16, '\0');
  const DWORD n = GetPrivateProfileStringA(nullptr, nullptr, "", sections.data(),
                                           static_cast<DWORD>(sections.size()), file.c_str());
  std::string dump;
  for (std::size_t at = 0; at < n;) {
    const std::string section(sections.c_str() + at);
    at += section.size() + 1;
    std::string keys(1 << 12, '\0');
    const DWORD kn = GetPrivateProfileStringA(section.c_str(), nullptr, "", keys.data(),
                                              static_cast<DWORD>(keys.size()), file.c_str());
    for (std::size_t k = 0; k < kn;) {
      const std::string key(keys.c_str() + k);
      k += key.size() + 1;
      char value[512];
      const DWORD vn = GetPrivateProfileStringA(section.c_str(), key.c_str(), "(none)", value, sizeof value,
                                                file.c_str());
      dump += section + "|" + key + "=" + std::string(value, vn) + "\n";
    }
  }
  return dump;
}

std::string DumpWithPython(const std::string& file) {
  const std::string command = std::string(RESULTS_PYTHON) + " " + RESULTS_DUMP_SCRIPT + " '" + file + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  if (!pipe) return "(python did not start)";
  std::string out;
  char buffer[4096];
  while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, got);
  return out;
}

TEST_F(ResultsFileTest, BothReadersReadTheSameFile) {
  if (std::string(RESULTS_PYTHON).empty() || std::string(RESULTS_PYTHON).find("NOTFOUND") != std::string::npos) {
    GTEST_SKIP() << "python3 is not installed";
  }
  auto ms = Chromatogram({{5.0, 523.6, 1}, {7.0, 77.4, 1}});
  ASSERT_EQ(Call("ADDRETRESULT", {ms, 5.0, 100}), 0);
  ASSERT_EQ(Call("ADDMWITEM", {ms, 5.0, 1234.5, 1, 3, 50}), 0);
  ASSERT_EQ(Call("ADDIONITEM", {ms, 5.0, 617.254, 100}), 0);
  ASSERT_EQ(Call("ADDRETRESULT", {ms, 7.0, 100}), 0);
  auto lc = Chromatogram({{4.0, 100, 1}, {5.1, 200, 1}, {8.0, 300, 1}});
  ASSERT_EQ(WriteResults(ms, lc, lc, 0.2), 0) << LastRaisedText();

  // Python reads first: another program reading the file as soon as the
  // command has returned sees it whole, with no profile call between.
  const std::string python = DumpWithPython(file_);
  const std::string ours = DumpWithProfileReader(file_);
  EXPECT_EQ(ours,
            "Header|Version=1\nHeader|ReportFormat=2\nHeader|NumPeaks=4\n"
            "Peak 1|MSTime=\nPeak 1|MSArea=\nPeak 1|LCTime=4.000000000000000\nPeak 1|LCArea=100\n"
            "Peak 2|MSTime=5.000000000000000\nPeak 2|MSArea=524\nPeak 2|LCTime=5.100000000000000\n"
            "Peak 2|LCArea=200\nPeak 2|NumMW=1\nPeak 2|MW1=1234.500000000000000,1:3\nPeak 2|NumIons=1\n"
            "Peak 2|Ion1=617.25\n"
            "Peak 3|MSTime=7.000000000000000\nPeak 3|MSArea=77\nPeak 3|LCTime=\nPeak 3|LCArea=\nPeak 3|NumMW=0\n"
            "Peak 3|NumIons=0\n"
            "Peak 4|MSTime=\nPeak 4|MSArea=\nPeak 4|LCTime=8.000000000000000\nPeak 4|LCArea=300\n");
  EXPECT_EQ(python, ours);
}

}  // namespace
}  // namespace quillet::test

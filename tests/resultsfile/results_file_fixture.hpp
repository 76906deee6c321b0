#pragma once
// Writing results files through the loaded plug-in into a folder of the
// test's own, and building the expected files line by line.
#include <string>
#include <vector>

#include "platform/profile.hpp"
#include "quillet_fixture.hpp"
#include "temp_folder.hpp"

namespace quillet::test {

// The text of a results file, its lines joined with CRLF.
inline std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

// "[Header]" with its keys in the order they are written.
inline std::string Header(bool reportFormat, const std::string& numPeaks) {
  std::vector<std::string> l = {"[Header]", "Version=1"};
  if (reportFormat) l.push_back("ReportFormat=2");
  l.push_back("NumPeaks=" + numPeaks);
  return Lines(l);
}

// A section of an LC peak that no result claimed.
inline std::string LcOnly(int n, const std::string& lcTime, const std::string& lcArea) {
  return Lines({"[Peak " + std::to_string(n) + "]", "MSTime=", "MSArea=", "LCTime=" + lcTime, "LCArea=" + lcArea});
}

// A section of a result; `items` are the MW and ion lines after "NumMW".
inline std::string ResultSection(int n, const std::string& msTime, const std::string& msArea,
                                 const std::string& lcTime, const std::string& lcArea,
                                 const std::vector<std::string>& items = {"NumMW=0", "NumIons=0"}) {
  std::vector<std::string> l = {"[Peak " + std::to_string(n) + "]", "MSTime=" + msTime, "MSArea=" + msArea,
                                "LCTime=" + lcTime, "LCArea=" + lcArea};
  l.insert(l.end(), items.begin(), items.end());
  return Lines(l);
}

class ResultsFileTest : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    platform::SetProfileFolder(folder_.path());
    file_ = folder_.File("run.ini");
  }
  void TearDown() override {
    platform::SetProfileFolder("");
    PluginTest::TearDown();
  }

  // LCMS_WRITERESULTS with the file, the three chromatograms and the
  // tolerance (null: left out) and an unused sixth number.
  hostapi::Status WriteResults(Arg file, Arg ms, Arg comparison, Arg lc, Arg tolerance) {
    return Call("LCMS_WRITERESULTS", {file, ms, comparison, lc, tolerance, 0});
  }
  hostapi::Status WriteResults(Arg ms, Arg comparison, Arg lc, Arg tolerance) {
    return WriteResults(file_.c_str(), ms, comparison, lc, tolerance);
  }

  std::string FileBytes() const { return profile_test::ReadBytes(file_); }
  // NUMRETRESULTS of a chromatogram; -1 when it gives no number.
  double Count(const host::ObjectRef& cg) { return CallMethod("NUMRETRESULTS", cg).number().value_or(-1); }

  profile_test::TempFolder folder_;
  std::string file_;
};

}  // namespace quillet::test

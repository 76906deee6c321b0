#pragma once
// The option commands through the loaded plug-in, with a fresh INI folder
// per test (where "korvane.ini" and the application's INI are found) and
// calls that name their given positions.
#include <string>
#include <utility>
#include <vector>

#include "platform/faults.hpp"
#include "platform/profile.hpp"
#include "quillet_fixture.hpp"
#include "temp_folder.hpp"

namespace options_test {

using quillet::test::Arg;

// Positions from 1 with their arguments; every other position is left out.
using Given = std::vector<std::pair<int, Arg>>;

class OptionsTest : public quillet::test::PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    platform::SetProfileFolder(folder_.path());
  }
  void TearDown() override {
    platform::SetProfileFolder("");
    PluginTest::TearDown();
  }

  // Command `name` of `count` parameters with only the `given` positions.
  hostapi::Status CallAt(std::string_view name, std::size_t count, const Given& given) {
    std::vector<host::ObjectRef> keep;
    keep.reserve(given.size());
    std::vector<hostapi::OBJ_BASECLASS*> args(count, nullptr);
    for (const auto& [position, arg] : given) args.at(static_cast<std::size_t>(position) - 1) = arg.Resolve(processor(), keep);
    return processor().CallCommand(name, args);
  }

  // A variable-name argument that lives as long as the test.
  Arg Name(std::string_view name) {
    names_.push_back(Var(name));
    return Arg(names_.back());
  }

  // The six alignment values as LCMSGetPkAlign writes them (-12345 where a
  // variable was not written).
  std::vector<double> GetPkAlign() {
    Given all;
    for (int p = 1; p <= 6; ++p) all.emplace_back(p, Name("a" + std::to_string(p)));
    EXPECT_EQ(CallAt("LCMSGetPkAlign", 6, all), hostapi::kOk);
    std::vector<double> values;
    for (int p = 1; p <= 6; ++p) values.push_back(NumberVar("a" + std::to_string(p)).value_or(-12345));
    return values;
  }

  void WriteIni(const std::string& name, const std::string& text) {
    profile_test::WriteBytes(folder_.File(name), text);
  }
  // A file that exists, for the Sorvex keys.
  std::string ExistingFile(const std::string& name) {
    profile_test::WriteBytes(folder_.File(name), "x");
    return folder_.File(name);
  }

  profile_test::TempFolder folder_;
  std::vector<host::ObjectRef> names_;
};

}  // namespace options_test

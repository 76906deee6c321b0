#pragma once
// The commands that read runs, run as a macro runs them with the plug-in
// loaded, in a folder of the test's own where it writes its runs.
#include <sstream>
#include <string>

#include "host/macro/run_macro.hpp"
#include "mzml_writer.hpp"
#include "quillet_fixture.hpp"
#include "temp_folder.hpp"

namespace quillet::test {

class MzmlCommands : public PluginTest {
 protected:
  void Write(const std::string& name, const mzml_test::Run& run, const mzml_test::Style& style = {}) {
    mzml_test::WriteMzmlFile(folder_.File(name), run, style);
  }
  void WriteText(const std::string& name, const std::string& text) {
    profile_test::WriteBytes(folder_.File(name), text);
  }

  // Runs the macro in the fixture's folder: its exit status, output in out_ and err_.
  int Run(const std::string& macro) {
    std::ostringstream out, err;
    const int status = host::macro::RunMacroText(processor(), macro, "m.mac", folder_.path(), out, err);
    out_ = out.str();
    err_ = err.str();
    return status;
  }

  const host::DataSet& Set(const char* variable) {
    const host::DataContent* data = processor().DataOf(ObjectVar(variable));
    EXPECT_NE(data, nullptr) << variable;
    static const host::DataSet none;
    return data != nullptr ? data->set() : none;
  }

  profile_test::TempFolder folder_;
  std::string out_, err_;
};

}  // namespace quillet::test

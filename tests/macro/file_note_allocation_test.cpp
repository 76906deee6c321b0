// Memory that runs out inside LCMS_WRITERESULTS is no fault of the file:
// whichever allocation of the plug-in fails, the host's note never blames
// the file or its folder, and says "out of memory" where it says anything.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "failing_allocator.hpp"
#include "host/macro/run_macro.hpp"
#include "platform/faults.hpp"
#include "quillet_fixture.hpp"
#include "temp_folder.hpp"

namespace {

class FileNoteWithoutMemory : public quillet::test::PluginTest {
 protected:
  void TearDown() override {
    platform::faults::Reset();
    PluginTest::TearDown();
  }
  profile_test::TempFolder folder_;
};

TEST_F(FileNoteWithoutMemory, NeverBlamesTheFile) {
  std::ofstream(folder_.File("peaks.csv")) << "rt_min,area,abundance\n5.0,100,10\n7.0,50,5\n";
  const std::string file = folder_.File("out.ini");
  const std::string source = "LOADCGRAM c, \"peaks.csv\"\nADDRETRESULT c, 5.0, 10\nADDMWITEM c, 5.0, 1234.5, 1, 3, 10\n"
                             "LCMS_WRITERESULTS \"" + file + "\", c, c, c\n";
  quillet::test::WatchPluginAllocations(reinterpret_cast<const void*>(plugin().entry()));
  int failed = 0;
  for (unsigned long n = 1;; ++n) {
    std::ostringstream out, err;
    int status = 0;
    {
      quillet::test::ArmPluginAllocations arm;
      platform::faults::Reset();
      platform::faults::FailNthCall(quillet::test::kPluginOperatorNew, n);
      status = host::macro::RunMacroText(processor(), source, "w.mac", folder_.path(), out, err);
    }
    if (status == 0) break;
    ++failed;
    const std::string text = err.str();
    const auto note = text.find("note:");
    if (note != std::string::npos) {
      EXPECT_EQ(text.substr(note), "note: cannot write " + file + ": out of memory\n") << "allocation " << n;
    }
    ASSERT_LT(n, 1000u) << "the macro never ran to its end";
  }
  EXPECT_GT(failed, 0);
}

}  // namespace

// SAVEPLOT of a chromatogram whose attached object cannot be drawn, against
// the fake plug-in of this folder: the command fails with the plug-in's
// message, and the earlier picture of that name stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "commands/command_context.hpp"
#include "commands/command_table.hpp"
#include "quillet_fixture.hpp"
#include "small_disk.hpp"
#include "temp_folder.hpp"

namespace {

using quillet::test::PluginTest;

class SavePlotFailure : public PluginTest {
 protected:
  host::macro::HostOutcome SavePlot(const host::ObjectRef& cgram, const std::string& path) {
    const host::macro::HostCommand* command = host::commands::HostCalls().FindCommand("SAVEPLOT");
    EXPECT_NE(command, nullptr);
    if (command == nullptr) return host::macro::HostOutcome::Refuse("no SAVEPLOT");
    const host::ObjectRef name = processor().MakeString(path);
    std::vector<hostapi::OBJ_BASECLASS*> args{cgram.get(), name.get()};
    args.resize(command->params.size(), nullptr);
    std::ostringstream out;
    host::commands::CommandContext context(processor(), std::filesystem::path(path).parent_path(), out);
    return command->handler(context, args);
  }
};

TEST_F(SavePlotFailure, ALabelThatCannotBeDrawnKeepsTheEarlierPicture) {
  const profile_test::TempFolder folder;
  for (const char* name : {"plot.png", "plot.svg", "plot.pdf"}) {
    SCOPED_TRACE(name);
    const std::string path = folder.File(name);
    host::ObjectRef cgram = Chromatogram({{1.0, 100, 50}, {2.0, 80, 40}}, "Run 1");
    ASSERT_EQ(Call("TAG", {cgram, 1.0}), hostapi::kOk);
    ASSERT_FALSE(SavePlot(cgram, path).failed());
    const std::string earlier = profile_test::ReadBytes(path);
    ASSERT_FALSE(earlier.empty());
    const std::string listing = profile_test::FolderListing(folder.path());

    ASSERT_EQ(Call("TAG", {cgram, -1.0}), hostapi::kOk);
    const host::macro::HostOutcome outcome = SavePlot(cgram, path);
    EXPECT_EQ(outcome.status, 9004);
    EXPECT_EQ(LastRaisedText(), "The tag cannot be drawn");
    EXPECT_EQ(profile_test::ReadBytes(path), earlier);
    EXPECT_EQ(profile_test::FolderListing(folder.path()), listing);  // nothing beside it
  }
}

}  // namespace

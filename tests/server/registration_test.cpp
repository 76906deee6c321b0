// What the create-instance message registers, with which signatures, and
// where a refused registration ends the sequence.
#include <algorithm>
#include <string>
#include <vector>

#include "host/status.hpp"
#include "plugin_under_test.hpp"

namespace server_test {
namespace {

using Registration = PluginUnderTest;

constexpr std::uint8_t kMs = host::kMsTypeId;
constexpr std::uint8_t kCgram = host::kCgramTypeId;

std::uint32_t Bytes(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
  return static_cast<std::uint32_t>(b0) | static_cast<std::uint32_t>(b1) << 8 |
         static_cast<std::uint32_t>(b2) << 16 | static_cast<std::uint32_t>(b3) << 24;
}

struct MethodCase {
  const char* name;
  std::uint8_t owner;
  std::vector<std::uint8_t> params;
  const char* handler;
};

TEST_F(Registration, PeakMethodsHaveTheirOwnersParametersAndHandlers) {
  ASSERT_EQ(plugin_->Connect(), hostapi::kOk);
  const MethodCase cases[] = {
      {"GETNUMPEAKS", kMs, {}, "ms_GetNumPeaks"},
      {"GETNUMPEAKS", kCgram, {}, "chro_GetNumPeaks"},
      {"GETCLOSESTPEAK", kCgram, {hostapi::kParamNumber}, "GetClosestPeak"},
  };
  for (const MethodCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " of " + processor().TypeName(c.owner));
    const host::MethodInfo* m = processor().FindMethod(c.name, c.owner);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->params, c.params);
    EXPECT_EQ(reinterpret_cast<void*>(m->handler), Export(c.handler));
    EXPECT_EQ(m->owner, plugin_->client());
  }
}

struct CommandCase {
  const char* name;
  std::uint32_t word;
  const char* handler;
};

TEST_F(Registration, PackedCommandsCarryTheirExactWords) {
  ASSERT_EQ(plugin_->Connect(), hostapi::kOk);
  const CommandCase cases[] = {
      {"GETPEAKVAL", Bytes(kMs, 0, 254, 254), "GetPeakVal"},
      {"LCMSDescription", Bytes(kCgram, 1, 255, 0), "LCMS_Description"},
      {"LCMSHelp", 255u, "LCMS_Help"},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.name);
    const host::CommandInfo* command = processor().FindCommand(c.name);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->name, c.name);
    EXPECT_EQ(command->form, host::SignatureForm::Packed);
    EXPECT_EQ(command->packedWord, c.word);
    EXPECT_EQ(reinterpret_cast<void*>(command->handler), Export(c.handler));
    EXPECT_EQ(command->owner, plugin_->client());
  }
}

TEST_F(Registration, ArrayCommandsPassAnEmptyHelpText) {
  ASSERT_EQ(plugin_->Connect(), hostapi::kOk);
  int arrayCommands = 0;
  for (const host::CommandInfo& c : processor().Commands()) {
    if (c.form != host::SignatureForm::Array) continue;
    ++arrayCommands;
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.helpText, "");
    EXPECT_GT(c.params.size(), 4u);  // the packed form takes up to four
  }
  // The host refuses a non-zero reserved value, so registering at all shows it was 0.
  EXPECT_GT(arrayCommands, 0) << "no command registered in the array form";
}

TEST_F(Registration, TheSequenceKeepsItsOrder) {
  ASSERT_EQ(plugin_->Connect(), hostapi::kOk);
  std::vector<std::string> methods;
  for (const host::MethodInfo& m : processor().Methods()) methods.push_back(m.name + "/" + processor().TypeName(m.ownerType));
  std::vector<std::string> commands;
  for (const host::CommandInfo& c : processor().Commands()) commands.push_back(c.name);
  auto at = [](const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) - list.begin();
  };
  EXPECT_LT(at(methods, "GETNUMPEAKS/MS"), at(methods, "GETNUMPEAKS/CGRAM"));
  EXPECT_LT(at(methods, "GETNUMPEAKS/CGRAM"), at(methods, "GETCLOSESTPEAK/CGRAM"));
  EXPECT_LT(at(methods, "GETCLOSESTPEAK/CGRAM"), static_cast<std::ptrdiff_t>(methods.size()));
  EXPECT_EQ(at(commands, "GETPEAKVAL"), 0);
  EXPECT_LT(at(commands, "GETPEAKVAL"), at(commands, "LCMSDescription"));
  EXPECT_EQ(at(commands, "LCMSHelp"), static_cast<std::ptrdiff_t>(commands.size()) - 1);
}

TEST_F(Registration, ARefusedCommandEndsTheSequenceWithTheHostsStatus) {
  ASSERT_EQ(plugin_->CreateClient(), hostapi::kOk);
  platform::faults::FailCallWithArgument("host.RegisterPackedCommand", "GETPEAKVAL");
  EXPECT_EQ(plugin_->CreateInstance(), host::kInjectedFailure);
  // Everything before it stands: the object type and all methods.
  EXPECT_NE(processor().FindMethod("GETNUMPEAKS", kMs), nullptr);
  EXPECT_NE(processor().FindMethod("GETNUMPEAKS", kCgram), nullptr);
  EXPECT_NE(processor().FindMethod("GETCLOSESTPEAK", kCgram), nullptr);
  // Nothing after it was attempted.
  EXPECT_TRUE(processor().Commands().empty());
  EXPECT_EQ(platform::faults::CallCount("host.RegisterPackedCommand"), 1u);
  EXPECT_EQ(platform::faults::CallCount("host.RegisterArrayCommand"), 0u);
}

TEST_F(Registration, ARefusedMethodEndsTheSequenceBeforeTheCommands) {
  ASSERT_EQ(plugin_->CreateClient(), hostapi::kOk);
  platform::faults::FailCallWithArgument("host.RegisterTypeMethod", "GETCLOSESTPEAK");
  EXPECT_EQ(plugin_->CreateInstance(), host::kInjectedFailure);
  EXPECT_NE(processor().FindMethod("GETNUMPEAKS", kCgram), nullptr);
  EXPECT_EQ(processor().FindMethod("GETCLOSESTPEAK", kCgram), nullptr);
  EXPECT_TRUE(processor().Commands().empty());
}

hostapi::Status Unrelated(hostapi::CCpClient*, hostapi::OBJ_BASECLASS** const) { return hostapi::kOk; }

TEST_F(Registration, AHostRefusalIsPassedOnUnchanged) {
  // Something else already took the last command's name: the host refuses it
  // with its own status, which the create-instance message hands back as is.
  hostapi::CCpClient other{};
  ASSERT_EQ(processor().RegisterPackedCommand("LCMSHelp", Unrelated, 255u, &other), hostapi::kOk);
  EXPECT_EQ(plugin_->Connect(), host::kDuplicateName);
  EXPECT_NE(processor().FindCommand("LCMSDescription"), nullptr);
  EXPECT_EQ(processor().FindCommand("LCMSHelp")->owner, &other);
}

}  // namespace
}  // namespace server_test

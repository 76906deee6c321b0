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

// One registration as the host keeps it; packed 0 for the array form.
struct Registered {
  std::string name;
  std::vector<std::uint8_t> params;
  host::SignatureForm form;
  std::uint32_t packed;
  const char* handler;
};

constexpr std::uint8_t N = hostapi::kParamNumber;
constexpr std::uint8_t S = hostapi::kParamString;
constexpr std::uint8_t V = hostapi::kParamVarName;

// The sequence as far as its commands are built; the option commands take
// their places 16 to 21 between "LCMSDescription" and "LCMSHelp".
TEST_F(Registration, TheWholeSequenceHasItsOrderAndExactSignatures) {
  ASSERT_EQ(plugin_->Connect(), hostapi::kOk);
  constexpr auto kPacked = host::SignatureForm::Packed;
  constexpr auto kArray = host::SignatureForm::Array;

  ASSERT_EQ(processor().ObjectTypes().size(), 1u);
  EXPECT_EQ(processor().ObjectTypes()[0].name, "GCLAB");
  EXPECT_EQ(reinterpret_cast<void*>(processor().ObjectTypes()[0].entry), Export("GCMSLabelObjOpCall"));
  EXPECT_EQ(processor().ObjectTypes()[0].owner, plugin_->client());

  const MethodCase methods[] = {
      {"GETNUMPEAKS", kMs, {}, "ms_GetNumPeaks"},        {"GETNUMPEAKS", kCgram, {}, "chro_GetNumPeaks"},
      {"NUMRETRESULTS", kCgram, {}, "NumRetResults"},    {"GETMWITEM", kCgram, {N, N}, "GetMWItem"},
      {"GETIONITEM", kCgram, {N, N}, "GetIonItem"},      {"GETCLOSESTPEAK", kCgram, {N}, "GetClosestPeak"},
  };
  ASSERT_EQ(processor().Methods().size(), std::size(methods));
  for (std::size_t i = 0; i < std::size(methods); ++i) {
    const host::MethodInfo& got = processor().Methods()[i];
    SCOPED_TRACE(std::to_string(i) + " " + methods[i].name);
    EXPECT_EQ(got.name, methods[i].name);
    EXPECT_EQ(got.ownerType, methods[i].owner);
    EXPECT_EQ(got.params, methods[i].params);
    EXPECT_EQ(reinterpret_cast<void*>(got.handler), Export(methods[i].handler));
    EXPECT_EQ(got.owner, plugin_->client());
  }

  const Registered commands[] = {
      {"GETPEAKVAL", {kMs, N, V, V}, kPacked, Bytes(kMs, 0, 254, 254), "GetPeakVal"},
      {"ADDMWITEM", {kCgram, N, N, N, N, N}, kArray, 0, "AddMWItem"},
      {"ADDIONITEM", {kCgram, N, N, N}, kPacked, Bytes(kCgram, 0, 0, 0), "AddIonItem"},
      {"ADDRETRESULT", {kCgram, N, N}, kPacked, Bytes(kCgram, 0, 0, 255), "AddRetResult"},
      {"GETRETRESULT", {kCgram, N, V, V, V, V}, kArray, 0, "GetRetResult"},
      {"CLEARRETRESULTS", {kCgram}, kPacked, Bytes(kCgram, 255, 0, 0), "ClearRetResults"},
      {"LCMS_WRITERESULTS", {S, kCgram, kCgram, kCgram, N, N}, kArray, 0, "LCMS_WriteResults"},
      {"LCMSDescription", {kCgram, S}, kPacked, Bytes(kCgram, 1, 255, 0), "LCMS_Description"},
      {"LCMSGetRunOptions", std::vector<std::uint8_t>(12, V), kArray, 0, "LCMS_GetRunOptions"},
      {"LCMSSetRunOptions", {N, N, N, N, N, N, N, N, N, N, N, S, N}, kArray, 0, "LCMS_SetRunOptions"},
      {"LCMSHelp", {}, kPacked, 255u, "LCMS_Help"},
  };
  ASSERT_EQ(processor().Commands().size(), std::size(commands));
  for (std::size_t i = 0; i < std::size(commands); ++i) {
    const host::CommandInfo& got = processor().Commands()[i];
    const Registered& want = commands[i];
    SCOPED_TRACE(std::to_string(i) + " " + want.name);
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.params, want.params);
    EXPECT_EQ(got.form, want.form);
    EXPECT_EQ(got.packedWord, want.packed);
    EXPECT_EQ(reinterpret_cast<void*>(got.handler), Export(want.handler));
    EXPECT_EQ(got.owner, plugin_->client());
  }
}

TEST_F(Registration, ARefusedAddMwItemKeepsWhatCameBeforeAndNothingAfter) {
  ASSERT_EQ(plugin_->CreateClient(), hostapi::kOk);
  platform::faults::FailCallWithArgument("host.RegisterArrayCommand", "ADDMWITEM");
  EXPECT_EQ(plugin_->CreateInstance(), host::kInjectedFailure);
  EXPECT_EQ(processor().ObjectTypes().size(), 1u);
  EXPECT_EQ(processor().Methods().size(), 6u);
  ASSERT_EQ(processor().Commands().size(), 1u);
  EXPECT_EQ(processor().Commands()[0].name, "GETPEAKVAL");
  EXPECT_EQ(platform::faults::CallCount("host.RegisterArrayCommand"), 1u);
  EXPECT_EQ(platform::faults::CallCount("host.RegisterPackedCommand"), 1u);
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

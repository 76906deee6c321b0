// Loading a plug-in and driving it the way the host does, against the fake
// plug-in of this folder.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/plugin.hpp"
#include "host/status.hpp"
#include "hostapi/operation_codes.hpp"
#include "platform/faults.hpp"
#include "quillet_fixture.hpp"

namespace {

using quillet::test::PluginTest;
using namespace hostapi;

class SessionTest : public PluginTest {
 protected:
  // The count is read from the loaded library itself, so this works only while the plug-in is
  // loaded. A missing symbol gives -1, which no test expects, so it cannot pass for an empty
  // count.
  int LiveTags() {
    auto count = reinterpret_cast<int (*)()>(dlsym(plugin().library(), "FakeLiveTags"));
    return count != nullptr ? count() : -1;
  }
};

TEST_F(SessionTest, CreateClientFillsTheRecordAndTheBlock) {
  const ServerBlock& block = plugin().block();
  EXPECT_EQ(block.word[kBlockServerEntry], reinterpret_cast<Word>(plugin().entry()));
  ASSERT_NE(client(), nullptr);
  EXPECT_EQ(client()->word[kClientHostValueB], host::Plugin::kHostValueB);
  EXPECT_EQ(client()->word[kClientHostValueA], host::Plugin::kHostValueA);
  EXPECT_EQ(ProcessorOf(client()), &processor().CurrentFace());
}

TEST_F(SessionTest, RegistrationsAreListedWithTheirParameters) {
  const host::CommandInfo* tag = processor().FindCommand("tag");
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(tag->params, (std::vector<std::uint8_t>{host::kCgramTypeId, kParamNumber}));
  EXPECT_EQ(tag->owner, client());
  const host::CommandInfo* sum = processor().FindCommand("SUM4");
  ASSERT_NE(sum, nullptr);
  EXPECT_EQ(sum->form, host::SignatureForm::Array);
  EXPECT_EQ(sum->params.size(), 5u);
  // The size is asserted before element 0 is used; with an empty list the lines below would read
  // past its end.
  ASSERT_EQ(processor().ObjectTypes().size(), 1u);
  EXPECT_EQ(processor().ObjectTypes()[0].name, "TAG");
  EXPECT_EQ(processor().TypeName(processor().ObjectTypes()[0].typeId), "TAG");
  EXPECT_NE(processor().FindMethod("TAGS", host::kCgramTypeId), nullptr);
}

TEST_F(SessionTest, CommandsAndMethodsRunThroughThePlugin) {
  host::ObjectRef cgram = Chromatogram({{1.0, 1, 1}});
  ASSERT_EQ(Call("TAG", {cgram, 2.5}), kOk);
  // The number may be left out, and TAG still attaches a tag, which is why two are live
  // afterwards.
  ASSERT_EQ(Call("TAG", {cgram, nullptr}), kOk);
  EXPECT_EQ(LiveTags(), 2);
  quillet::test::MethodResult count = CallMethod("tags", cgram);
  ASSERT_EQ(count.status, kOk);
  EXPECT_EQ(count.number(), 2.0);
  ASSERT_EQ(Call("UNTAG", {cgram}), kOk);
  EXPECT_EQ(LiveTags(), 1);
  // The plug-in's own count and the host's list must agree after UNTAG: one of the two tags is
  // gone from both.
  EXPECT_EQ(Attached(cgram).size(), 1u);
}

TEST_F(SessionTest, LeftOutArgumentsArriveAsNull) {
  // The second number is left out and adds nothing: 1 + 2 + 3 gives 6. The result is stored under
  // "total" and read back as "TOTAL", so variable names ignore case too.
  ASSERT_EQ(Call("SUM4", {1, nullptr, 2, 3, Var("total")}), kOk);
  EXPECT_EQ(NumberVar("TOTAL"), 6.0);
  // The variable-name parameter left out: the fake reports 9003 with 5.
  EXPECT_EQ(Call("SUM4", {1}), 9003);
  EXPECT_EQ(LastRaisedText(), "Failed at place 5");
}

TEST_F(SessionTest, ReportTellsTheErrorAndTheWarnings) {
  EXPECT_EQ(Call("TAG", {nullptr, 1}), 9001);
  // Report is given the status the command ended with. A failing status has its message returned
  // as the error, while with kOk, as below, a message still pending is listed as a warning.
  host::CommandReport report = processor().Report(9001);
  ASSERT_TRUE(report.error.has_value());
  EXPECT_EQ(report.error->text, "Parameter 1: expected chromatogram");
  EXPECT_TRUE(report.warnings.empty());

  ASSERT_EQ(Call("WARN"), kOk);
  report = processor().Report(kOk);
  EXPECT_FALSE(report.error.has_value());
  ASSERT_EQ(report.warnings.size(), 1u);
  EXPECT_EQ(report.warnings[0].number, 9002);

  // A host failure the plug-in withdrew is no warning.
  ASSERT_EQ(Call("TOLERATE"), kOk);
  EXPECT_EQ(Pending(), 0);
  EXPECT_TRUE(processor().Report(kOk).warnings.empty());
}

TEST_F(SessionTest, AFailedAttachReleasesTheNewTagThroughItsOperator) {
  host::ObjectRef cgram = Chromatogram({});
  // The fault is set after the chromatogram has been made, and it picks out one operation by its
  // argument. TAG therefore gets as far as creating its tag before the attach fails, and the zero
  // count below shows that this tag was released.
  platform::faults::FailCallWithArgument("host.ObjectOperation", "6");
  EXPECT_EQ(Call("TAG", {cgram, 1}), host::kInjectedFailure);
  EXPECT_EQ(LiveTags(), 0);
  EXPECT_TRUE(Attached(cgram).empty());
}

TEST_F(SessionTest, AFailedEnumerationIsWithdrawn) {
  host::ObjectRef cgram = Chromatogram({});
  // This call has to succeed before the fault is set, so that there is a tag which UNTAG could
  // have removed.
  ASSERT_EQ(Call("TAG", {cgram, 1}), kOk);
  platform::faults::FailCallWithArgument("host.ObjectOperation", "8");
  EXPECT_EQ(Call("UNTAG", {cgram}), kOk);
  // UNTAG answers kOk despite the failure, so the host's error must not stay pending and turn up
  // later as a warning.
  EXPECT_EQ(Pending(), 0);
  EXPECT_EQ(LiveTags(), 1);  // nothing was found, nothing removed
}

TEST_F(SessionTest, CopyingAChromatogramCopiesItsTagsThroughTheOperator) {
  host::ObjectRef cgram = Chromatogram({{2.0, 5, 5}});
  ASSERT_EQ(Call("TAG", {cgram, 7}), kOk);
  host::ObjectRef copy;
  ASSERT_EQ(processor().CopyObject(cgram.get(), &copy), kOk);
  // The original and its copy each own a tag. Dropping the original below destroys one and leaves
  // the other, which would not hold if they shared it.
  EXPECT_EQ(LiveTags(), 2);
  cgram.Reset();
  EXPECT_EQ(LiveTags(), 1);
  EXPECT_EQ(CallMethod("TAGS", copy).number(), 1.0);
}

TEST_F(SessionTest, UnloadingDestroysEveryTagStillHeld) {
  // Tags held by a chromatogram in a variable, and one held by a variable.
  host::ObjectRef cgram = Chromatogram({});
  ASSERT_EQ(Call("TAG", {cgram, 1}), kOk);
  ASSERT_EQ(Call("TAG", {cgram, 2}), kOk);
  OBJ_BASECLASS* second = Attached(cgram)[1];
  // Once detached, the tag no longer belongs to the chromatogram, and the variable assigned next
  // becomes its holder. This gives the unload two different kinds of holder to clear.
  ASSERT_EQ(processor().ObjectOperation(cgram.get(), kOpDetach, reinterpret_cast<std::intptr_t>(second), 0), kOk);
  // This call reports success with a non-zero value, unlike the neighbouring calls, which return a
  // status where kOk means success.
  ASSERT_NE(processor().AssignVariableObject("held", second), 0);
  // The reference is moved into the variable, so the test itself no longer keeps the chromatogram
  // alive.
  ASSERT_EQ(processor().SetObjectVariable("c", std::move(cgram)), kOk);
  // The function pointer is fetched before Unload, while the plug-in's library handle can still be
  // asked for.
  auto* live = reinterpret_cast<int (*)()>(dlsym(plugin().library(), "FakeLiveTags"));
  ASSERT_EQ(live(), 2);
  // Keep the library mapped past the unload to read its count.
  void* keep = dlopen(plugin().path().c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  // RTLD_NOLOAD gives a handle only if the library is already mapped, and null otherwise. The
  // extra reference keeps the code behind live() in memory; without it the call after Unload could
  // jump into unmapped memory.
  ASSERT_NE(keep, nullptr);
  Unload();
  EXPECT_EQ(live(), 0);
  // A variable holding an object of the plug-in's type is emptied, since the operator for that
  // type goes away with the library.
  EXPECT_EQ(ObjectVar("held"), nullptr);
  EXPECT_TRUE(processor().Commands().empty());
  EXPECT_TRUE(processor().ObjectTypes().empty());
  ASSERT_NE(ObjectVar("c"), nullptr);  // the host's chromatogram stays, without the tags
  EXPECT_TRUE(Attached(ObjectVar("c")).empty());
  // This releases the extra reference taken above, and live must not be called after it.
  dlclose(keep);
}

class ConnectTest : public PluginTest {
 protected:
  // The fixture leaves connecting to the test, so that a fault can be set before the plug-in makes
  // its first registration.
  bool ConnectOnSetUp() const override { return false; }
};

TEST_F(ConnectTest, AFailedLookupEndsTheCreateInstanceMessage) {
  // The lookup fails before anything is registered, so both lists must still be empty after
  // Connect.
  platform::faults::FailCallWithArgument("host.LookupTypeId", "CGRAM");
  EXPECT_EQ(Connect(), host::kInjectedFailure);
  EXPECT_TRUE(processor().Commands().empty());
  EXPECT_TRUE(processor().ObjectTypes().empty());
}

TEST_F(ConnectTest, ARefusedRegistrationStopsTheRest) {
  platform::faults::FailCallWithArgument("host.RegisterPackedCommand", "UNTAG");
  EXPECT_EQ(Connect(), host::kInjectedFailure);
  // TAG is registered before UNTAG and stays in place after the refusal. SUM4 comes later and is
  // not reached.
  EXPECT_NE(processor().FindCommand("TAG"), nullptr);
  EXPECT_EQ(processor().FindCommand("UNTAG"), nullptr);
  EXPECT_EQ(processor().FindCommand("SUM4"), nullptr);
}

TEST(PluginLoad, AMissingLibraryOrEntryIsALoadError) {
  host::CommandProcessor processor;
  EXPECT_THROW(host::Plugin(processor, "/nonexistent/libnothing.so"), host::PluginLoadError);
  // libpellimar is a library without a server entry.
  EXPECT_THROW(host::Plugin(processor, PELLIMAR_PATH), host::PluginLoadError);
}

TEST(PluginLoad, SessionOpensAndClosesThePlugin) {
  host::Session session;
  ASSERT_EQ(session.Open(FAKE_PLUGIN_PATH), kOk);
  ASSERT_NE(session.plugin(), nullptr);
  EXPECT_NE(session.processor().FindCommand("TAG"), nullptr);
  // Closing drops the plug-in and its commands, but the session's processor lives on and can still
  // be asked.
  session.Close();
  EXPECT_EQ(session.plugin(), nullptr);
  EXPECT_TRUE(session.processor().Commands().empty());
}

}  // namespace

namespace {

TEST(PluginPath, EnvironmentFirstThenTheFallback) {
  const char* saved = std::getenv("QUILLET_PLUGIN");
  // The old value is copied before setenv, which may invalidate the pointer. After that, saved
  // only tells whether the variable was set at all, so one that was unset is left unset.
  const std::string restore = saved != nullptr ? saved : "";
  setenv("QUILLET_PLUGIN", "/x/libq.so", 1);
  EXPECT_EQ(host::PluginPathFromEnvironment("/fallback.so"), "/x/libq.so");
  unsetenv("QUILLET_PLUGIN");
  EXPECT_EQ(host::PluginPathFromEnvironment("/fallback.so"), "/fallback.so");
  if (saved != nullptr) setenv("QUILLET_PLUGIN", restore.c_str(), 1);
  // Beside this test binary, where the build puts every library.
  EXPECT_EQ(host::PluginBesideExecutable("libhost_fake_plugin.so"), FAKE_PLUGIN_PATH);
}

}  // namespace

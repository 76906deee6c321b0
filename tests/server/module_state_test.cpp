// Every entry runs under the plug-in's own module state and gives the
// caller's back on every way out. The host operations it calls on a data
// object see which state is current.
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "host/pellimar_hooks.hpp"
#include "platform/dialog_calls.hpp"
#include "platform/dialog_front_end.hpp"
#include "platform/dialog_front_ends.hpp"
#include "platform/module.hpp"
#include "platform/module_state.hpp"
#include "plugin_under_test.hpp"

namespace server_test {
namespace {

// A spectrum's or chromatogram's data that notes the module state current
// whenever the plug-in calls it.
// It serves both interface revisions, as the host's own data objects do.
class StateSpy final : public hostapi::current::CDataObject, public hostapi::older::CDataObject {
 public:
  explicit StateSpy(std::uint16_t peaks) : peaks_(peaks) {}
  std::uint16_t GetPeakCount() const override {
    Note();
    return peaks_;
  }
  hostapi::Status GetPeak(std::uint16_t number, hostapi::PeakRecord* record) const override {
    Note();
    if (number < 1 || number > peaks_) return 1;
    *record = host::SpectrumPeak(100.0 * number, 5.0);
    return hostapi::kOk;
  }
  void SetDescription(const char*) override { Note(); }

  mutable std::vector<HINSTANCE> seen;

 private:
  void Note() const { seen.push_back(AfxGetModuleState()->instance); }
  std::uint16_t peaks_;
};

// Notes the module state current while a message is raised.
class SinkSpy final : public pellimar::ErrorSink {
 public:
  void RaiseMessage(hostapi::Status, std::string_view) override { seen.push_back(AfxGetModuleState()->instance); }
  std::vector<HINSTANCE> seen;
};

int AnythingOfTheTestProgram = 0;

class ModuleState : public PluginUnderTest {
 protected:
  void SetUp() override {
    PluginUnderTest::SetUp();
    ASSERT_EQ(plugin_->Connect(), hostapi::kOk);
    pluginModule = platform::ModuleHandleOf(Export("OOCPSRV"));
    // The caller runs under a state of its own, not the process's.
    callerState = AfxModuleStateOf(platform::ModuleHandleOf(&AnythingOfTheTestProgram));
    ASSERT_NE(callerState->instance, pluginModule);
    AfxSetModuleState(callerState);
  }
  void TearDown() override {
    AfxSetModuleState(AfxGetAppModuleState());
    PluginUnderTest::TearDown();
  }

  // The spy as a spectrum or chromatogram record of the revision served.
  hostapi::DataObjectRef Wrap(StateSpy& spy, std::uint8_t typeId) {
    hostapi::DataObjectRef ref{};
    ref.typeId = typeId;
    ref.data = &spy;
    if (OlderHost()) {
      hostapi::older::CDataObject* older = &spy;
      std::memcpy(&ref.data, &older, sizeof older);
    }
    return ref;
  }

  HINSTANCE pluginModule = nullptr;
  AFX_MODULE_STATE* callerState = nullptr;
};

struct EntryCase {
  const char* what;
  std::uint16_t peaks;
  hostapi::Status expected;  // 0, or the message the entry raises
};

TEST_F(ModuleState, HandlersRunUnderThePluginsStateAndRestoreTheCallers) {
  host::ObjectRef one = processor().MakeNumber(1.0);
  host::ObjectRef time = processor().MakeNumber(0.5);
  host::ObjectRef pos = processor().MakeVarName("POS");
  host::ObjectRef abund = processor().MakeVarName("ABUND");
  host::ObjectRef text = processor().MakeString("description");

  using Call = std::function<hostapi::Status(hostapi::OBJ_BASECLASS*)>;
  auto command = [this](const char* name, std::vector<hostapi::OBJ_BASECLASS*> rest) {
    return Call([this, name, rest](hostapi::OBJ_BASECLASS* self) mutable {
      rest.insert(rest.begin(), self);
      const host::CommandInfo* c = processor().FindCommand(name);
      return c->handler(c->owner, rest.data());
    });
  };
  auto method = [this](const char* name, std::uint8_t owner, std::vector<hostapi::OBJ_BASECLASS*> rest) {
    return Call([this, name, owner, rest](hostapi::OBJ_BASECLASS* self) mutable {
      rest.insert(rest.begin(), self);
      const host::MethodInfo* m = processor().FindMethod(name, owner);
      hostapi::OBJ_BASECLASS* made = nullptr;
      const hostapi::Status status = m->handler(m->owner, rest.data(), &made);
      host::ObjectRef adopted = host::ObjectRef::Adopt(processor(), made);
      return status;
    });
  };

  struct Case {
    EntryCase entry;
    std::uint8_t typeId;
    Call call;
  };
  const Case cases[] = {
      {{"GETPEAKVAL, success", 3, 0}, host::kMsTypeId, command("GETPEAKVAL", {one.get(), pos.get(), abund.get()})},
      {{"GETPEAKVAL, no peaks", 0, 11005}, host::kMsTypeId, command("GETPEAKVAL", {one.get(), pos.get(), abund.get()})},
      {{"GETNUMPEAKS", 2, 0}, host::kMsTypeId, method("GETNUMPEAKS", host::kMsTypeId, {})},
      {{"GETCLOSESTPEAK, success", 3, 0}, host::kCgramTypeId, method("GETCLOSESTPEAK", host::kCgramTypeId, {time.get()})},
      {{"GETCLOSESTPEAK, no peaks", 0, 11005}, host::kCgramTypeId, method("GETCLOSESTPEAK", host::kCgramTypeId, {time.get()})},
      {{"LCMSDescription", 0, 0}, host::kCgramTypeId, command("LCMSDescription", {text.get()})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry.what);
    StateSpy spy(c.entry.peaks);
    hostapi::DataObjectRef ref = Wrap(spy, c.typeId);
    EXPECT_EQ(c.call(&ref), c.entry.expected);
    ASSERT_FALSE(spy.seen.empty());
    // The older-host variant leaves these entries under the caller's state.
    for (HINSTANCE seen : spy.seen) EXPECT_EQ(seen, OlderHost() ? callerState->instance : pluginModule);
    EXPECT_EQ(AfxGetModuleState(), callerState);
  }
}

TEST_F(ModuleState, TheServerEntryRestoresTheCallersStateOnEveryWayOut) {
  QUILLET_CURRENT_HOST_ONLY();
  SinkSpy sink;
  pellimar::AttachErrorSink(reinterpret_cast<const void*>(processor().InterfaceAddress()), &sink);
  // A message the entry ignores, a destroy, and a failed create-client.
  EXPECT_EQ(plugin_->Send(4, nullptr), hostapi::kOk);
  EXPECT_EQ(AfxGetModuleState(), callerState);
  EXPECT_EQ(plugin_->DestroyInstance(), hostapi::kOk);
  EXPECT_EQ(AfxGetModuleState(), callerState);
  platform::faults::FailNthCall("quillet.client-record", 1);
  hostapi::ServerBlock block{};
  block.word[hostapi::kBlockProcessor] = processor().InterfaceAddress();
  EXPECT_EQ(plugin_->Send(hostapi::kMsgCreateClient, &block), 11077);
  EXPECT_EQ(AfxGetModuleState(), callerState);
  ASSERT_EQ(sink.seen.size(), 1u);
  EXPECT_EQ(sink.seen[0], pluginModule);
  pellimar::DetachErrorSink(reinterpret_cast<const void*>(processor().InterfaceAddress()));
}

TEST_F(ModuleState, HelpRestoresTheCallersState) {
  EXPECT_EQ(processor().CallCommand("LCMSHelp", {}), hostapi::kOk);
  EXPECT_EQ(AfxGetModuleState(), callerState);
}

TEST_F(ModuleState, OlderHostSwitchesOnlyInTheResultsFileTheLabelOperatorAndTheRunOptions) {
  QUILLET_OLDER_HOST_ONLY();
  SinkSpy sink;
  pellimar::AttachErrorSink(reinterpret_cast<const void*>(processor().InterfaceAddress()), &sink, true);
  // The server entry: no switch on the way in, nothing changed on the way out.
  EXPECT_EQ(plugin_->Send(4, nullptr), hostapi::kOk);
  EXPECT_EQ(AfxGetModuleState(), callerState);

  // A handler that does not switch raises its message under the caller's state.
  host::ObjectRef spectrum = processor().MakeSpectrum({});
  EXPECT_EQ(processor().CallCommand("GETPEAKVAL", std::vector<hostapi::OBJ_BASECLASS*>{spectrum.get()}), 11002);
  EXPECT_EQ(AfxGetModuleState(), callerState);
  // LCMS_WRITERESULTS does switch: a file that cannot be made is reported
  // under the plug-in's state.
  host::ObjectRef name = processor().MakeString("/nonexistent-folder/results.ini");
  host::ObjectRef cg = processor().MakeChromatogram({});
  EXPECT_EQ(processor().CallCommand("LCMS_WRITERESULTS",
                                    std::vector<hostapi::OBJ_BASECLASS*>{name.get(), cg.get(), cg.get(), cg.get()}),
            11031);
  EXPECT_EQ(AfxGetModuleState(), callerState);
  // So does the label operator: an unknown operation is refused under its state.
  host::ObjectRef results = processor().MakeChromatogram({});
  host::ObjectRef time = processor().MakeNumber(1.0);
  ASSERT_EQ(processor().CallCommand("ADDRETRESULT",
                                    std::vector<hostapi::OBJ_BASECLASS*>{results.get(), time.get(), time.get()}),
            hostapi::kOk);
  hostapi::OBJ_BASECLASS* label = processor().DataOf(results.get())->attached().at(0);
  EXPECT_EQ(processor().CallOperator(label, 77, 0, 0), 11076);
  EXPECT_EQ(AfxGetModuleState(), callerState);

  // And LCMSSetRunOptions: its dialog's template is found in the plug-in's
  // module only under the plug-in's state; the answer Cancel shows that the
  // dialog opened.
  std::ostringstream notes;
  platform::ImmediateFrontEnd cancel(platform::ImmediateFrontEnd::Press::Cancel, notes);
  {
    const platform::ScopedDialogFrontEnd answering(&cancel);
    EXPECT_EQ(processor().CallCommand("LCMSSetRunOptions", {}), hostapi::kOk);
  }
  EXPECT_EQ(AfxGetModuleState(), callerState);
  EXPECT_EQ(processor().NumberVariable("_BUTTON"), IDCANCEL);  // -1 when its template was not found

  ASSERT_EQ(sink.seen.size(), 3u);
  EXPECT_EQ(sink.seen[0], callerState->instance);
  EXPECT_EQ(sink.seen[1], pluginModule);
  EXPECT_EQ(sink.seen[2], pluginModule);
  pellimar::DetachErrorSink(reinterpret_cast<const void*>(processor().InterfaceAddress()));
}

}  // namespace
}  // namespace server_test

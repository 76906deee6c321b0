#pragma once
// The test harness: a host command processor with the plug-in loaded into
// it, and short ways to make arguments, call commands and methods, and read
// back variables and raised messages.
//
//   class MyTest : public quillet::test::PluginTest {};
//   TEST_F(MyTest, Reads) {
//     auto cg = Chromatogram({{1.5, 100.0, 20.0}});
//     EXPECT_EQ(Call("GETPEAKVAL", {cg, 1, Var("a"), Var("b")}), 11001);
//     EXPECT_EQ(LastRaisedText(), "Expected spectrum: parameter 1");
//   }
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/objects.hpp"
#include "host/plugin.hpp"
#include "host/processor.hpp"
#include "hostapi/status.hpp"

// A test of a behaviour only one build has skips itself on the other.
#define QUILLET_CURRENT_HOST_ONLY() \
  if (OlderHost()) GTEST_SKIP() << "the older-host variant behaves otherwise here"
#define QUILLET_OLDER_HOST_ONLY() \
  if (!OlderHost()) GTEST_SKIP() << "a behaviour of the older-host variant only"

namespace quillet::test {

// One chromatogram peak row: retention time (minutes), area, abundance.
struct ChromatogramRow {
  double rtMinutes;
  double area;
  double abundance;
};
// One spectrum peak row: m/z, abundance (and area, 0 when left out).
struct SpectrumRow {
  double mz;
  double abundance;
  double area = 0.0;
};

// One argument of a call: an object (borrowed), null (left out), or a value
// the harness turns into a host object for the length of the call.
class Arg {
 public:
  Arg(std::nullptr_t) {}
  Arg(const host::ObjectRef& object) : object_(object.get()) {}
  Arg(hostapi::OBJ_BASECLASS* object) : object_(object) {}
  Arg(double value) : number_(value) {}
  Arg(int value) : number_(value) {}
  Arg(const char* text) : text_(text) {}
  Arg(std::string_view text) : text_(std::string(text)) {}

  // The object to pass; values are made in `processor` and kept in `keep`.
  hostapi::OBJ_BASECLASS* Resolve(host::CommandProcessor& processor, std::vector<host::ObjectRef>& keep) const;

 private:
  hostapi::OBJ_BASECLASS* object_ = nullptr;
  std::optional<double> number_;
  std::optional<std::string> text_;
};

// The result of a method call.
struct MethodResult {
  hostapi::Status status = hostapi::kOk;
  host::ObjectRef value;
  // The value as a number; nothing when it is not a number object.
  std::optional<double> number() const;
  // The value as the elements of an ARRAY; empty when it is not one.
  std::vector<double> array() const;
};

// Processor-only tests: no plug-in. The processor lives from the fixture's
// construction to its destruction, so objects a derived fixture keeps as
// members are released while it is still there.
class HostTest : public ::testing::Test {
 protected:
  HostTest();
  ~HostTest() override;
  void TearDown() override;
  // Ends the processor now (and with it every object still alive), for a
  // test that checks what its end released.
  void DestroyProcessor();

  host::CommandProcessor& processor() { return *processor_; }

  host::ObjectRef Number(double value) { return processor().MakeNumber(value); }
  host::ObjectRef Text(std::string_view text) { return processor().MakeString(text); }
  host::ObjectRef Var(std::string_view name) { return processor().MakeVarName(name); }
  host::ObjectRef Array(std::initializer_list<double> values);
  host::ObjectRef Chromatogram(std::initializer_list<ChromatogramRow> rows, std::string description = {});
  host::ObjectRef Chromatogram(const std::vector<ChromatogramRow>& rows, std::string description = {});
  host::ObjectRef Spectrum(std::initializer_list<SpectrumRow> rows);
  host::ObjectRef Spectrum(const std::vector<SpectrumRow>& rows);

  hostapi::Status Call(std::string_view command, std::initializer_list<Arg> args = {});
  MethodResult CallMethod(std::string_view method, hostapi::OBJ_BASECLASS* self, std::initializer_list<Arg> args = {});
  MethodResult CallMethod(std::string_view method, const host::ObjectRef& self, std::initializer_list<Arg> args = {}) {
    return CallMethod(method, self.get(), args);
  }

  std::optional<double> NumberVar(std::string_view name) const { return processor_->NumberVariable(name); }
  std::optional<std::string> TextVar(std::string_view name) const { return processor_->TextVariable(name); }
  hostapi::OBJ_BASECLASS* ObjectVar(std::string_view name) const { return processor_->ObjectVariable(name); }
  void SetNumberVar(std::string_view name, double value);
  void SetTextVar(std::string_view name, std::string_view text);

  // The newest raised message: its number (0 when none) and text ("" when none).
  hostapi::Status LastRaisedId() const;
  std::string LastRaisedText() const;
  // Numbers of every message raised by the formatter during the last call.
  std::vector<hostapi::Status> RaisedIds() const;
  // The pending-error count of the processor as the plug-in sees it.
  std::uint16_t Pending() const { return processor_->PendingCount(); }

  // Objects attached to a spectrum or chromatogram.
  std::vector<hostapi::OBJ_BASECLASS*> Attached(hostapi::OBJ_BASECLASS* data) const;
  std::vector<hostapi::OBJ_BASECLASS*> Attached(const host::ObjectRef& data) const { return Attached(data.get()); }

  std::unique_ptr<host::CommandProcessor> processor_;
};

// A processor with the plug-in loaded and connected (messages 2 and 3) for
// every test. Fault arms and help requests are cleared before and after; the
// plug-in is unloaded when the fixture ends (after the fault arms are gone).
class PluginTest : public HostTest {
 protected:
  ~PluginTest() override;
  void SetUp() override;

  // QUILLET_PLUGIN from the environment, else the path the test was built with.
  virtual std::string PluginPath() const;
  // A test of the connection itself returns false and calls Connect() itself.
  virtual bool ConnectOnSetUp() const { return true; }

  hostapi::Status Connect() { return plugin_->Connect(); }
  // Whether the plug-in under test is the older-host variant (the suites run
  // on both builds; see tests/CMakeLists.txt).
  bool OlderHost() const { return plugin_->revision() == hostapi::Revision::Older; }
  host::Plugin& plugin() { return *plugin_; }
  hostapi::CCpClient* client() { return plugin_->client(); }
  // Unloads the plug-in now (message 6, its objects released, dlclose).
  void Unload() { plugin_.reset(); }

  std::unique_ptr<host::Plugin> plugin_;
};

}  // namespace quillet::test

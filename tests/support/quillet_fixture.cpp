/*
 * Gives each test a host processor of its own and, in the derived fixture, a plug-in loaded into
 * it. The base constructor clears faults and help requests before it makes the processor; SetUp
 * then loads the library and connects it unless the test opts out. A call turns its arguments into
 * host objects, holds them in a local list while the processor runs, and drops them on return. At
 * the end the plug-in goes before the processor, with the fault arms cleared ahead of both.
 */
#include "quillet_fixture.hpp"

#include "host/pellimar_hooks.hpp"
#include "platform/faults.hpp"

namespace quillet::test {

// Each constructor sets at most one of the three members, so the order of the checks does not
// matter. An argument made from null falls through to a null pointer, which marks the position as
// left out. For numbers and texts the returned pointer is borrowed from `keep`, so `keep` must
// outlive its use.
hostapi::OBJ_BASECLASS* Arg::Resolve(host::CommandProcessor& processor, std::vector<host::ObjectRef>& keep) const {
  if (number_) {
    keep.push_back(processor.MakeNumber(*number_));
    return keep.back().get();
  }
  if (text_) {
    keep.push_back(processor.MakeString(*text_));
    return keep.back().get();
  }
  return object_;
}

std::optional<double> MethodResult::number() const {
  const hostapi::NumberObject* n = host::AsNumber(value.get());
  return n != nullptr ? std::optional<double>(n->value) : std::nullopt;
}

std::vector<double> MethodResult::array() const {
  const hostapi::ArrayObject* a = host::AsArray(value.get());
  // The element kind is checked before the cast, since the elements are untyped. The values are
  // copied out, so the vector does not depend on the result object.
  if (a == nullptr || a->elementKind != hostapi::kArrayElementDouble || a->elements == nullptr) return {};
  const auto* values = static_cast<const double*>(a->elements);
  return std::vector<double>(values, values + a->count);
}

HostTest::HostTest() {
  platform::faults::Reset();
  pellimar::ClearHelpRequests();
  processor_ = std::make_unique<host::CommandProcessor>();
}

// Destructors of derived fixtures have run by now, so the plug-in and the objects they held are
// gone before the processor is.
HostTest::~HostTest() {
  DestroyProcessor();
  platform::faults::Reset();
  pellimar::ClearHelpRequests();
}

// What a test armed must not hit the clean-up.
void HostTest::TearDown() { platform::faults::Reset(); }

void HostTest::DestroyProcessor() {
  platform::faults::Reset();
  // The destructor calls this again, which is harmless on an empty pointer. After an early call a
  // test must not use the helpers that reach the processor.
  processor_.reset();
}

host::ObjectRef HostTest::Array(std::initializer_list<double> values) {
  return processor().MakeArray(std::span<const double>(values.begin(), values.size()));
}

host::ObjectRef HostTest::Chromatogram(std::initializer_list<ChromatogramRow> rows, std::string description) {
  return Chromatogram(std::vector<ChromatogramRow>(rows), std::move(description));
}

host::ObjectRef HostTest::Chromatogram(const std::vector<ChromatogramRow>& rows, std::string description) {
  host::DataSet set;
  // The two row types order their fields differently: {1.5, 100, 20} is area 100 and abundance 20
  // here, while the second field of a spectrum row is its abundance.
  for (const ChromatogramRow& r : rows) set.peaks.push_back(host::ChromatogramPeak(r.rtMinutes, r.area, r.abundance));
  set.description = std::move(description);
  return processor().MakeChromatogram(std::move(set));
}

host::ObjectRef HostTest::Spectrum(std::initializer_list<SpectrumRow> rows) {
  return Spectrum(std::vector<SpectrumRow>(rows));
}

host::ObjectRef HostTest::Spectrum(const std::vector<SpectrumRow>& rows) {
  host::DataSet set;
  for (const SpectrumRow& r : rows) set.peaks.push_back(host::SpectrumPeak(r.mz, r.abundance, r.area));
  return processor().MakeSpectrum(std::move(set));
}

hostapi::Status HostTest::Call(std::string_view command, std::initializer_list<Arg> args) {
  // Owns the objects made from plain values until the command has returned; `objects` holds bare
  // pointers only.
  std::vector<host::ObjectRef> keep;
  keep.reserve(args.size());
  std::vector<hostapi::OBJ_BASECLASS*> objects;
  for (const Arg& a : args) objects.push_back(a.Resolve(processor(), keep));
  return processor().CallCommand(command, objects);
}

MethodResult HostTest::CallMethod(std::string_view method, hostapi::OBJ_BASECLASS* self,
                                  std::initializer_list<Arg> args) {
  std::vector<host::ObjectRef> keep;
  keep.reserve(args.size());
  std::vector<hostapi::OBJ_BASECLASS*> objects;
  for (const Arg& a : args) objects.push_back(a.Resolve(processor(), keep));
  MethodResult result;
  result.status = processor().CallMethod(method, self, objects, &result.value);
  return result;
}

void HostTest::SetNumberVar(std::string_view name, double value) {
  // A failed assertion leaves only this helper; the test body goes on after it.
  ASSERT_EQ(processor().SetNumberVariable(name, value), hostapi::kOk) << name;
}

void HostTest::SetTextVar(std::string_view name, std::string_view text) {
  ASSERT_EQ(processor().SetTextVariable(name, text), hostapi::kOk) << name;
}

hostapi::Status HostTest::LastRaisedId() const {
  const host::RaisedMessage* m = processor_->LastRaised();
  return m != nullptr ? m->number : hostapi::kOk;
}

std::string HostTest::LastRaisedText() const {
  const host::RaisedMessage* m = processor_->LastRaised();
  return m != nullptr ? m->text : std::string{};
}

std::vector<hostapi::Status> HostTest::RaisedIds() const {
  std::vector<hostapi::Status> ids;
  for (const host::RaisedMessage& m : processor_->Raised()) {
    // Messages of other kinds are skipped, so LastRaisedId, which does not filter, can give a
    // number that is missing from this list.
    if (m.kind == host::RaisedKind::Formatted) ids.push_back(m.number);
  }
  return ids;
}

std::vector<hostapi::OBJ_BASECLASS*> HostTest::Attached(hostapi::OBJ_BASECLASS* data) const {
  const host::DataContent* content = processor_->DataOf(data);
  // An object without data content gives an empty list, the same as one with nothing attached.
  return content != nullptr ? content->attached() : std::vector<hostapi::OBJ_BASECLASS*>{};
}

std::string PluginTest::PluginPath() const {
#ifdef QUILLET_PLUGIN_PATH
  return host::PluginPathFromEnvironment(QUILLET_PLUGIN_PATH);
#else
  return host::PluginPathFromEnvironment();
#endif
}

// Runs before the HostTest destructor, so the plug-in is unloaded while its processor still
// exists.
PluginTest::~PluginTest() {
  platform::faults::Reset();
  plugin_.reset();
}

// A fatal failure here makes the test framework skip the test body, so a test that runs can use
// plugin_ without checking it for null.
void PluginTest::SetUp() {
  const std::string path = PluginPath();
  ASSERT_FALSE(path.empty()) << "no plug-in: set QUILLET_PLUGIN";
  try {
    plugin_ = std::make_unique<host::Plugin>(processor(), path);
  } catch (const host::PluginLoadError& error) {
    FAIL() << error.what();
  }
  if (ConnectOnSetUp()) {
    ASSERT_EQ(Connect(), hostapi::kOk) << "the plug-in did not connect: " << LastRaisedText();
  }
}

}  // namespace quillet::test
